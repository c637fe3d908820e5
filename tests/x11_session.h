#pragma once
// A private X server for tests that need a real one: starts Xvfb on a free display and
// stops it again, and where a test needs a window manager, openbox on that display. The
// README's commands install Xvfb and openbox; a test without them fails.
#include <QCoreApplication>
#include <QDir>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace tessivar::testing {

class X11Session {
public:
    // The screen as Xvfb takes it, "WIDTHxHEIGHTxDEPTH".
    bool start(const QString& screen = QStringLiteral("1280x1024x24")) {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return false;
        // Xvfb picks a display nobody uses and names it on its standard output once it
        // listens there: no two tests that start at the same moment can take the same one.
        EndWithThisProcess(xvfb_);
        xvfb_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(5000)) return false;
        QByteArray said;
        for (int waited = 0; waited < 30000 && !said.contains('\n'); waited += 100) {
            if (xvfb_.state() != QProcess::Running) return false;
            xvfb_.waitForReadyRead(100);
            said += xvfb_.readAllStandardOutput();
        }
        bool ok = false;
        const int display = said.trimmed().toInt(&ok);
        if (!ok) {
            xvfb_.kill();
            xvfb_.waitForFinished(2000);
            return false;
        }
        display_ = QStringLiteral(":%1").arg(display);
        return true;
    }
    // Starts openbox on the display; true once it manages the screen. It ends with the session.
    bool startWindowManager() {
        if (display_.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        // A home of its own, so that no one's openbox settings change what the tests see.
        env.insert(QStringLiteral("HOME"), wmHome_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), wmHome_.path() + QStringLiteral("/config"));
        openbox_.setProcessEnvironment(env);
        EndWithThisProcess(openbox_);
        openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        openbox_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!openbox_.waitForStarted(5000)) return false;
        for (int waited = 0; waited < 30000; waited += 100) {
            // A window manager that has taken the screen names itself on the root window.
            if (run(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QLatin1String("window id")))
                return true;
            if (openbox_.state() != QProcess::Running) return false;
            QThread::msleep(100);
        }
        return false;
    }

    // A property of a window as xprop prints it ("NAME(TYPE) = value"), or its "not found" line.
    QString property(const QString& window, const QString& name) const {
        return run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name});
    }
    // True once the window manager manages the window: it has given it a state and a frame.
    bool managed(const QString& window) const {
        return property(window, QStringLiteral("WM_STATE")).contains(QLatin1String("Normal")) &&
               property(window, QStringLiteral("_NET_FRAME_EXTENTS")).contains(QLatin1Char('='));
    }
    // The window manager's _NET_WM_STATE of the window, e.g. "_NET_WM_STATE_MAXIMIZED_VERT, ...".
    QString wmState(const QString& window) const {
        return property(window, QStringLiteral("_NET_WM_STATE")).section(QLatin1Char('='), 1).trimmed();
    }
    bool maximizedByWindowManager(const QString& window) const {
        const QString state = wmState(window);
        return state.contains(QLatin1String("MAXIMIZED_VERT")) &&
               state.contains(QLatin1String("MAXIMIZED_HORZ"));
    }
    // The window's own place and size on screen, as the X server has them.
    QRect innerGeometry(const QString& window) const {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        auto value = [&info](const char* label) {
            for (const QString& line : info.split(QLatin1Char('\n')))
                if (line.trimmed().startsWith(QLatin1String(label)))
                    return line.section(QLatin1Char(':'), 1).trimmed().toInt();
            return 0;
        };
        return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width:"),
                value("Height:")};
    }
    // The window's outer rectangle on screen: its own place and size with the window manager's frame.
    QRect outerGeometry(const QString& window) const {
        const QRect inner = innerGeometry(window);
        const QStringList e = property(window, QStringLiteral("_NET_FRAME_EXTENTS"))
                                  .section(QLatin1Char('='), 1)
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (e.size() != 4) return inner;
        return inner.marginsAdded(QMargins(e[0].trimmed().toInt(), e[2].trimmed().toInt(),
                                           e[1].trimmed().toInt(), e[3].trimmed().toInt()));
    }
    // A close from the window manager: the active window's Alt+F4, which the window manager
    // turns into WM_DELETE_WINDOW. (xdotool's windowclose and windowkill destroy the window
    // instead, which no user's close does.)
    void pressAltF4() const {
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
    }
    // The same close for a window that cannot take the keyboard (the splash) or is minimized:
    // the window manager is asked to close it, as its close button or a task bar does, and
    // sends WM_DELETE_WINDOW.
    void askWindowManagerToClose(const QString& window) const {
        run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), window});
    }
    // Maximizes, restores or minimizes the window through the window manager.
    void setMaximized(const QString& window, bool maximized) const {
        run(QStringLiteral("wmctrl"),
            {QStringLiteral("-i"), QStringLiteral("-r"), window, QStringLiteral("-b"),
             QLatin1String(maximized ? "add" : "remove") + QStringLiteral(",maximized_vert,maximized_horz")});
    }
    void minimize(const QString& window) const {
        run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    }
    // Gives the window the keyboard, through the window manager; true once it is the active one.
    bool activate(const QString& window) const {
        for (int tries = 0; tries < 20; ++tries) {
            run(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
            if (run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window) return true;
            QThread::msleep(100);
        }
        return false;
    }

    ~X11Session() {
        if (openbox_.state() != QProcess::NotRunning) {
            openbox_.terminate();
            if (!openbox_.waitForFinished(3000)) openbox_.kill();
            openbox_.waitForFinished(2000);
        }
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            if (!xvfb_.waitForFinished(3000)) xvfb_.kill();
            xvfb_.waitForFinished(2000);
        }
    }
    const QString& display() const { return display_; }

    // The environment for a program on this display, with a settings store and runtime folder
    // of its own, and no printer: it looks for a print scheduler on a socket in its home,
    // where none listens, so that a page it prints never reaches a queue of the machine's.
    QProcessEnvironment environment(const QString& home) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("CUPS_SERVER"), home + QStringLiteral("/runtime/no-printers.sock"));
        env.remove(QStringLiteral("PRINTER"));
        env.remove(QStringLiteral("LPDEST"));
        QDir().mkpath(home + QStringLiteral("/config"));
        QDir().mkpath(home + QStringLiteral("/runtime"));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return env;
    }

    // Runs a tool such as xdotool on this display and returns its output.
    QString run(const QString& program, const QStringList& args, int timeoutMs = 10000) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished(1000);
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Waits until a window with this name exists; returns its id or an empty string.
    QString waitForWindow(const QString& name, int timeoutMs) const {
        for (int waited = 0; waited < timeoutMs; waited += 200) {
            const QString id =
                run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                QStringLiteral("^") + name + QStringLiteral("$")})
                    .section(QLatin1Char('\n'), 0, 0);
            if (!id.isEmpty()) return id;
            QThread::msleep(200);
        }
        return QString();
    }

private:
    // The server and the window manager end when the test does, even when it crashes:
    // left running, they would hold the test's output open and its runner would wait.
    static void EndWithThisProcess(QProcess& p) {
        p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }
    QProcess xvfb_;
    QProcess openbox_;
    QTemporaryDir wmHome_;
    QString display_;
};

} // namespace tessivar::testing
