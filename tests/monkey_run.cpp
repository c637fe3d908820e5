// A monkey run: the real program under a real X server takes a few thousand random but
// seeded key presses, pointer moves and clicks, popups and dialogs included (modal dialogs
// are answered with Esc by the random keys themselves). Each run of the program ends the way
// a user ends it, through File > Exit, so that LeakSanitizer checks the program's memory at
// its exit. The run fails when the program crashes, a sanitizer reports, a leak is found or
// the program cannot be ended from its menu. The seed is printed so a failure can be
// replayed with TESSIVAR_MONKEY_SEED.
#include "x11_session.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using namespace tessivar::testing;

namespace {

// The main window's names: the spread it shows. A window without a title of its own (the
// About window) is named after the program.
const QString MainWindowNames = QStringLiteral("(Odins Rune|Three Rune Spread|Five Rune Spread|Runic Cross|"
                                               "Three Life Spread|Rectification Spread|Yes or No)");

// The sanitizers' options for the program: leaks are checked at its exit, with the project's
// suppressions, and the exit stats that follow the check say that it ran.
QProcessEnvironment SanitizerEnvironment(QProcessEnvironment env) {
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                                                   QStringLiteral("detect_leaks=1:atexit=1"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               QStringLiteral("suppressions=" TESSIVAR_LSAN_SUPPRESSIONS ":print_suppressions=0"));
    return env;
}

// What ASan prints after LeakSanitizer's check at exit has found nothing.
const QString ExitStats = QStringLiteral("AddressSanitizer exit stats:");

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

    X11Session x11;
    QProcess program;
    QString log;
    int exits = 0;

    QString run(const QStringList& args) { return x11.run(QStringLiteral("xdotool"), args, 20000); }

    // The program's windows on show, by id, and which of them is the main window.
    QStringList shownWindows(QString* main) {
        const QStringList ids = run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--pid"), QString::number(program.processId())})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QRegularExpression mainName(QStringLiteral("^") + MainWindowNames + QStringLiteral("$"));
        QStringList others;
        main->clear();
        for (const QString& id : ids) {
            if (main->isEmpty() && mainName.match(run({QStringLiteral("getwindowname"), id})).hasMatch())
                *main = id;
            else
                others << id;
        }
        return others;
    }

    // Ends the program as a user would, through File > Exit on the main window: from the
    // keyboard (Alt+F, X) or, where that does not reach the menu, with the pointer on the File
    // menu and X. Popups close with Esc first; windows that stand in the way (a dialog, the
    // About window) are closed from the second try on with Esc, or answered with Return or
    // Alt+O (the About window's "&OK", which nothing else closes). Other windows stay open,
    // as a user leaves them, and end with the program.
    bool exitThroughTheMenu() {
        static const QStringList answers = {QStringLiteral("Escape"), QStringLiteral("Return"),
                                            QStringLiteral("alt+o")};
        for (int attempt = 0; attempt < 12 && program.state() == QProcess::Running; ++attempt) {
            run({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("Escape")});
            QString main;
            const QStringList others = shownWindows(&main);
            if (attempt > 0) {
                for (const QString& other : others)
                    run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), other,
                         QStringLiteral("key"), answers[(attempt - 1) % answers.size()]});
                QThread::msleep(300);
                shownWindows(&main);
            }
            if (main.isEmpty()) {
                // Not on show yet (behind the splash), hidden behind the About window, or gone.
                program.waitForFinished(500);
                continue;
            }
            run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
            if (attempt % 2 == 0)
                run({QStringLiteral("key"), QStringLiteral("alt+f")});
            else
                run({QStringLiteral("mousemove"), QStringLiteral("--window"), main, QStringLiteral("18"),
                     QStringLiteral("10"), QStringLiteral("click"), QStringLiteral("1")});
            QThread::msleep(300);
            run({QStringLiteral("key"), QStringLiteral("x")});
            // The leak check at exit takes a moment under the sanitizers.
            if (program.waitForFinished(8000)) break;
        }
        return program.state() == QProcess::NotRunning;
    }

    // The program ended: normally, with code 0, after the leak check at exit.
    void checkEnded(quint32 seed) {
        program.waitForFinished(5000);
        const QString said = QString::fromUtf8(program.readAll());
        log += said;
        ++exits;
        const bool clean = program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
        if (!clean || !said.contains(ExitStats)) qWarning().noquote() << said.right(8000);
        QVERIFY2(clean,
                 qPrintable(QStringLiteral("the program failed (seed %1), %2 %3")
                                .arg(seed)
                                .arg(program.exitStatus() == QProcess::NormalExit ? "exit code" : "signal")
                                .arg(program.exitCode())));
        QVERIFY2(said.contains(ExitStats),
                 qPrintable(QStringLiteral("no leak check ran at the exit (seed %1)").arg(seed)));
    }
private slots:
    void monkeyRun() {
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

        program.setProcessEnvironment(SanitizerEnvironment(x11.environment(home.path())));
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        auto startProgram = [&] {
            program.start(QStringLiteral(TESSIVAR_BINARY), {});
            QVERIFY(program.waitForStarted(10000));
            QVERIFY2(!x11.waitForWindow(MainWindowNames, 30000).isEmpty(), "the main window did not appear");
        };
        startProgram();

        // Keys the program answers, and keys that close whatever opened (Esc, Return).
        const QStringList keys = {"1",   "2",    "3",  "4",     "5",     "6",      "0",      "i",
                                  "m",   "d",    "h",  "slash", "space", "Escape", "Escape", "Return",
                                  "Tab", "Down", "Up", "KP_3",  "F1",    "Right"};
        QElapsedTimer clock;
        clock.start();
        int actions = 0;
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
            run(batch);
            if (program.state() != QProcess::Running) {
                // Exit from a menu ends the program as a user would; anything else is a fault.
                checkEnded(seed);
                if (QTest::currentTestFailed()) return;
                startProgram();
            }
        }
        QVERIFY2(exitThroughTheMenu(),
                 qPrintable(QStringLiteral("File > Exit did not end the program (seed %1)").arg(seed)));
        checkEnded(seed);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(
            !log.contains("ERROR: AddressSanitizer") && !log.contains("ERROR: LeakSanitizer") &&
                !log.contains("runtime error:"),
            qPrintable(QStringLiteral("sanitizer report (seed %1):\n%2").arg(seed).arg(log.right(4000))));
        qInfo("%d actions, %d exits through the menu", actions, exits);
    }

    void cleanup() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
};

QTEST_GUILESS_MAIN(TestMonkey)
#include "monkey_run.moc"
