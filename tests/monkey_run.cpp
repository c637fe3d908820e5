// A monkey run: the real program under a real X server takes a few thousand random but
// seeded key presses, pointer moves and clicks, popups and dialogs included (modal dialogs
// are answered with Esc by the random keys themselves). The run fails when the program
// crashes or a sanitizer reports. The seed is printed so a failure can be replayed with
// TESSIVAR_MONKEY_SEED.
#include "x11_session.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using namespace tessivar::testing;

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void monkeyRun() {
        X11Session x11;
        // The README's commands install both.
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is not installed");
        QVERIFY2(x11.start(), "Xvfb could not be started");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const quint32 seed = qEnvironmentVariableIsSet("TESSIVAR_MONKEY_SEED")
                                 ? qEnvironmentVariableIntValue("TESSIVAR_MONKEY_SEED")
                                 : QRandomGenerator::system()->generate();
        qInfo("monkey seed %u (replay with TESSIVAR_MONKEY_SEED=%u)", seed, seed);
        QRandomGenerator random(seed);

        QProcess program;
        program.setProcessEnvironment(x11.environment(home.path()));
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        auto startProgram = [&] {
            program.start(QStringLiteral(TESSIVAR_BINARY), {});
            QVERIFY(program.waitForStarted(10000));
            QVERIFY2(!x11.waitForWindow("(Odins Rune|Tessivar|Three Rune Spread|Five Rune Spread|Runic Cross|"
                                        "Three Life Spread|Rectification Spread|Yes or No)",
                                        30000)
                          .isEmpty(),
                     "the main window did not appear");
        };
        startProgram();

        // Keys the program answers, and keys that close whatever opened (Esc, Return).
        const QStringList keys = {"1",   "2",    "3",  "4",     "5",     "6",      "0",      "i",
                                  "m",   "d",    "h",  "slash", "space", "Escape", "Escape", "Return",
                                  "Tab", "Down", "Up", "KP_3",  "F1",    "Right"};
        QElapsedTimer clock;
        clock.start();
        int actions = 0, restarts = 0;
        QString log;
        while (actions < 3000 && clock.elapsed() < 75000) {
            QStringList batch;
            for (int i = 0; i < 25; ++i, ++actions) {
                const int kind = random.bounded(10);
                if (kind < 4) {
                    batch << "mousemove" << QString::number(random.bounded(1280))
                          << QString::number(random.bounded(1000));
                } else if (kind < 6) {
                    batch << "click" << (random.bounded(3) == 0 ? "3" : "1");
                } else {
                    batch << "key" << keys[random.bounded(keys.size())];
                }
            }
            x11.run("xdotool", batch, 20000);
            if (program.state() != QProcess::Running) {
                program.waitForFinished(5000);
                log += QString::fromUtf8(program.readAll());
                // Exit from a menu ends the program normally; anything else is a fault.
                QVERIFY2(
                    program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                    qPrintable(
                        QStringLiteral("the program failed (seed %1):\n%2").arg(seed).arg(log.right(4000))));
                ++restarts;
                startProgram();
            }
        }
        program.terminate();
        if (!program.waitForFinished(10000)) program.kill();
        program.waitForFinished(5000);
        log += QString::fromUtf8(program.readAll());
        QVERIFY2(
            !log.contains("ERROR: AddressSanitizer") && !log.contains("ERROR: LeakSanitizer") &&
                !log.contains("runtime error:"),
            qPrintable(QStringLiteral("sanitizer report (seed %1):\n%2").arg(seed).arg(log.right(4000))));
        qInfo("%d actions, %d restarts after Exit", actions, restarts);
    }
};

QTEST_GUILESS_MAIN(TestMonkey)
#include "monkey_run.moc"
