#pragma once
// The real program under a real window manager: the built program started on a private
// Xvfb with openbox, with a home, settings store and save folder of its own, driven with
// keys and the window manager's requests, and looked at from outside as a user sees it.
#include "x11_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <X11/Xlib.h>
// Xlib's names that Qt's headers use for their own.
#undef None
#undef Bool
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Expose
#undef Unsorted
#undef Always
#undef Success

namespace tessivar::testing {

// Sends the window the WM_DELETE_WINDOW message, exactly as a window manager sends it for
// Alt+F4 or a close button: for windows that openbox itself offers no close for (a splash
// window), as another window manager or a task bar may.
inline bool SendDeleteWindow(const QString& display, const QString& window) {
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(window.toULong());
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, e.xclient.window, False, NoEventMask, &e) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

// A window of the program as the X server has it.
struct ProgramWindow {
    QString id;
    QString title;
    QSize size;
};

class WindowManagedProgram {
public:
    explicit WindowManagedProgram(X11Session& x11) : x11_(x11) {}
    ~WindowManagedProgram() { stop(); }

    // Starts the program; settings given here are in its store before it starts.
    bool start(const QMap<QString, QString>& settings = {}) {
        if (!home_.isValid()) return false;
        QDir().mkpath(saveFolder());
        QProcessEnvironment env = x11_.environment(home_.path());
        // Message boxes become lines on standard error, where the test reads them.
        env.insert(QStringLiteral("TESSIVAR_MESSAGES_TO_STDERR"), QStringLiteral("1"));
        if (!settings.isEmpty()) {
            QSettings store(storePath(), QSettings::IniFormat);
            for (auto it = settings.cbegin(); it != settings.cend(); ++it)
                store.setValue(QStringLiteral("Settings/") + it.key(), it.value());
            store.sync();
        }
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(home_.path());
        process_.start(QStringLiteral(TESSIVAR_BINARY), {});
        return process_.waitForStarted(10000);
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool running() const { return process_.state() == QProcess::Running; }
    // Waits for the program to end by itself; true when it did, with exit code 0.
    bool endsWithin(int ms) {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(ms)) return false;
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    // How the program stands, for a failure's message.
    QString status() {
        if (running()) return QStringLiteral("running");
        return QStringLiteral("%1 with %2; it said: %3")
            .arg(QLatin1String(process_.exitStatus() == QProcess::CrashExit ? "crashed" : "ended"))
            .arg(process_.exitCode())
            .arg(messages());
    }
    QString messages() { return errors_ += QString::fromUtf8(process_.readAllStandardError()); }

    QString home() const { return home_.path(); }
    QString saveFolder() const { return home_.filePath(QStringLiteral("saves")); }
    QString storePath() const { return home_.filePath(QStringLiteral("config/Tessivar/Tessivar 6.0.conf")); }
    // A key of the settings store as the program left it; null when absent.
    QString stored(const QString& key) const {
        QSettings store(storePath(), QSettings::IniFormat);
        return store.value(QStringLiteral("Settings/") + key).toString();
    }
    bool storeHas(const QString& key) const {
        QSettings store(storePath(), QSettings::IniFormat);
        return store.contains(QStringLiteral("Settings/") + key);
    }

    // The program's windows on screen (mapped), with their titles and inner sizes.
    QList<ProgramWindow> visibleWindows() const {
        QList<ProgramWindow> windows;
        const QString ids = x11_.run(QStringLiteral("xdotool"),
                                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--pid"), QString::number(process_.processId())});
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            ProgramWindow w;
            w.id = id.trimmed();
            w.title = x11_.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), w.id});
            w.size = x11_.outerGeometry(w.id).size();
            // Only windows the window manager manages: menus and tips are not windows here.
            if (x11_.managed(w.id)) windows << w;
        }
        return windows;
    }
    QStringList visibleTitles() const {
        QStringList titles;
        for (const ProgramWindow& w : visibleWindows()) titles << w.title;
        titles.sort();
        return titles;
    }
    // Waits until a window with that title is on screen and managed; its id, or empty.
    QString waitForWindow(const QString& title, int timeoutMs = 15000) const {
        QString found;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (const ProgramWindow& w : visibleWindows())
                    if (w.title == title) found = w.id;
                return !found.isEmpty();
            },
            timeoutMs);
        return shown ? found : QString();
    }
    bool waitUntilGone(const QString& title, int timeoutMs) const {
        return QTest::qWaitFor([&] { return !visibleTitles().contains(title); }, timeoutMs);
    }
    bool waitUntilWindowGone(const QString& id, int timeoutMs) const {
        return QTest::qWaitFor(
            [&] {
                for (const ProgramWindow& w : visibleWindows())
                    if (w.id == id) return false;
                return true;
            },
            timeoutMs);
    }

    // Keys as the user types them, one chord after another, each given time to land.
    void keys(const QStringList& chords, int pauseMs = 500) const {
        for (const QString& chord : chords) {
            x11_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
            QTest::qWait(pauseMs);
        }
    }
    void type(const QString& text) const {
        x11_.run(QStringLiteral("xdotool"),
                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
        QTest::qWait(300);
    }
    // The pointer moved to a place on the screen, and given time to land.
    void pointAt(const QPoint& at) const {
        x11_.run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(400);
    }
    // What a window shows, as the X server holds it (an xwd dump; empty when it cannot be read).
    QByteArray picture(const QString& id) const {
        const QString path = home_.filePath(QStringLiteral("window.xwd"));
        QFile::remove(path);
        x11_.run(QStringLiteral("xwd"),
                 {QStringLiteral("-id"), id, QStringLiteral("-silent"), QStringLiteral("-out"), path});
        QFile dump(path);
        return dump.open(QIODevice::ReadOnly) ? dump.readAll() : QByteArray();
    }
    // A left click at a place on the screen.
    void click(const QPoint& at) const {
        x11_.run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(200);
        x11_.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(400);
    }
    // The window's inside on screen, where its controls are placed from.
    QPoint insideOf(const QString& id) const { return x11_.innerGeometry(id).topLeft(); }

    // The clipboard as another program reads it (empty when nobody holds it).
    QString clipboard() const {
        return x11_.run(QStringLiteral("xclip"),
                        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
                        3000);
    }

private:
    X11Session& x11_;
    QTemporaryDir home_;
    QProcess process_;
    QString errors_;
};

} // namespace tessivar::testing
