// The real program under a real X server: cast, copy through the Spread menu and through the
// File popup, and read the clipboard from outside the program, as another program would.
#include "records/clipboardtext.h"
#include "x11_session.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// The clipboard as xclip reads it, polled until it holds text that starts with head.
QString WaitForClipboard(const X11Session& x11, const QString& head, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QString text;
    while (clock.elapsed() < timeoutMs) {
        QProcess xclip;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x11.display());
        xclip.setProcessEnvironment(env);
        xclip.start(QStringLiteral("xclip"),
                    {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        if (!xclip.waitForFinished(3000)) {
            xclip.kill();
            xclip.waitForFinished(1000);
        }
        text = QString::fromUtf8(xclip.readAllStandardOutput());
        if (text.startsWith(head)) return text;
        QThread::msleep(200);
    }
    return text;
}

// The state whose block the text holds after its head line, or -1.
int StateOfSingleRuneText(const QString& text) {
    std::array<RuneState, RuneStateCount> runes{};
    for (int s = 0; s < RuneStateCount; ++s) {
        runes[0] = static_cast<RuneState>(s);
        if (text == SpreadClipboardText(QStringLiteral("Odins Rune"), runes)) return s;
    }
    return -1;
}

} // namespace

class TestClipboardX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadRuneTables(); }

    void copyFromTheRunningProgram() {
        for (const char* tool : {"Xvfb", "xdotool", "xclip"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        X11Session x11;
        QVERIFY2(x11.start(), "no X server could be started");
        QTemporaryDir home;
        QVERIFY(home.isValid());

        QProcess program;
        program.setProcessEnvironment(x11.environment(home.path()));
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(TESSIVAR_BINARY), {});
        QVERIFY(program.waitForStarted(10000));
        // The splash comes first; the main window follows under the default spread's name.
        const QString window = x11.waitForWindow(QStringLiteral("Odins Rune"), 30000);
        QVERIFY2(!window.isEmpty(), "the main window did not appear");
        x11.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QThread::msleep(300);

        auto keys = [&](const QStringList& sequence) {
            for (const QString& key : sequence) {
                x11.run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
                QThread::msleep(400);
            }
        };

        // "Cast Runes" has the focus: Space casts, then Spread > Copy Spread to Clipboard. The
        // item is enabled only once a spread is shown, so a copied text also proves the cast.
        keys({QStringLiteral("space"), QStringLiteral("alt+s"), QStringLiteral("c")});
        const QString odin = WaitForClipboard(x11, QStringLiteral("Odins Rune\r\n\r\n"), 8000);
        QVERIFY2(odin.startsWith(QStringLiteral("Odins Rune\r\n\r\n")), qPrintable(odin.left(80)));
        // Head line, keyword line, interpretation, three line ends.
        static const QRegularExpression block(
            QStringLiteral("^Odins Rune\r\n\r\n {5}[A-Z][a-z]+ - {2}[A-Z][A-Za-z ()]+"
                           "\r\n\r\n[^\r\n]+\r\n\r\n\r\n$"));
        QVERIFY2(block.match(odin).hasMatch(), qPrintable(odin.left(80)));
        QVERIFY(StateOfSingleRuneText(odin) >= 0);

        // Three Rune Spread from the Spread menu, cast, then the File popup by the key M:
        // Sprea&d > &Copy Spread to Clipboard.
        keys({QStringLiteral("alt+s"), QStringLiteral("t"), QStringLiteral("space"), QStringLiteral("m"),
              QStringLiteral("d"), QStringLiteral("c")});
        const QString three = WaitForClipboard(x11, QStringLiteral("Three Rune Spread\r\n\r\n"), 8000);
        QVERIFY2(three.startsWith(QStringLiteral("Three Rune Spread\r\n\r\nOverview\r\n\r\n     ")),
                 qPrintable(three.left(80)));
        QCOMPARE(three.count(QStringLiteral("\r\n\r\n\r\n")), 3);
        QVERIFY(three.contains(QStringLiteral("\r\n\r\n\r\nChallenge\r\n\r\n     ")));
        QVERIFY(three.contains(QStringLiteral("\r\n\r\n\r\nAction\r\n\r\n     ")));
        QVERIFY(three.endsWith(QStringLiteral("\r\n\r\n\r\n")));

        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestClipboardX11)
#include "test_clipboard_x11.moc"
