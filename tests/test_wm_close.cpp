// Every window of the real program closed from a real window manager (openbox on a private
// Xvfb), as Alt+F4 or a close button closes it: the window manager sends WM_DELETE_WINDOW.
// Each window is opened as the user opens it, through the menus with the keyboard, and the
// outcome is looked at from outside: the windows on screen, the settings store, the save
// folder, the clipboard, and whether the program runs on.
#include "wm_program.h"

#include <QtTest>

using namespace tessivar::testing;

namespace {

// What a row checks beyond the windows on screen.
enum class Then {
    Nothing,
    KeysStored,      // the program ended and stored the maximized window's keys
    SavedBare,       // as Cancel: the file dialog, and the spread saved without details
    NothingPrinted,  // no page, no printer message
    StyleDropped,    // a later OK of the preferences stores no style
    SpreadBack,      // the spread on show before is on show again, rune for rune
    SplashOpensMain, // the splash stays and opens the main window
    GoneAtOnce,      // the window went well before it would have by itself
};

// How the window is closed from outside.
enum class Close {
    AltF4,    // the active window's Alt+F4, which openbox turns into WM_DELETE_WINDOW
    Protocol, // WM_DELETE_WINDOW itself: openbox offers no close for a splash window,
              // another window manager or a task bar may
};

} // namespace

Q_DECLARE_METATYPE(Then)
Q_DECLARE_METATYPE(Close)

class TestWmClose : public QObject {
    Q_OBJECT
    X11Session x11_;

private slots:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "xprop", "xwininfo", "xclip", "xwd"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        QVERIFY2(x11_.start(QStringLiteral("1920x1080x24")), "Xvfb could not be started");
        QVERIFY2(x11_.startWindowManager(), "openbox could not be started");
    }

    // clang-format off
    void closeFromTheWindowManager_data() {
        QTest::addColumn<bool>("castFirst");       // a Runic Cross cast before the window opens
        QTest::addColumn<QStringList>("open");     // the keys that open the window
        QTest::addColumn<QString>("window");       // its title ("" for the untitled about window)
        QTest::addColumn<QStringList>("meanwhile"); // keys typed in the window before it closes
        QTest::addColumn<Close>("close");
        QTest::addColumn<QStringList>("after");    // the titles on screen afterwards
        QTest::addColumn<Then>("then");
        const QStringList none;
        const QStringList main{QStringLiteral("Odins Rune")};
        const QStringList cross{QStringLiteral("Runic Cross")};
        QTest::newRow("main window: the program ends and keeps its place")
            << false << none << "Odins Rune" << none << Close::AltF4 << none << Then::KeysStored;
        QTest::newRow("about window: as OK, the main window comes back")
            << false << QStringList{"alt+h", "a"} << "" << none << Close::AltF4 << main << Then::Nothing;
        QTest::newRow("save dialog: as Cancel, saved without details")
            << true << QStringList{"alt+f", "s"} << "Rune Spread description" << QStringList{"q", "u", "e"}
            << Close::AltF4 << cross << Then::SavedBare;
        QTest::newRow("print summary: as Cancel Print")
            << true << QStringList{"alt+f", "p"} << "Rune Spread Summary" << QStringList{"a", "b", "c"}
            << Close::AltF4 << cross << Then::NothingPrinted;
        QTest::newRow("preferences: as Cancel")
            << false << QStringList{"alt+f", "r"} << "Settings" << none << Close::AltF4 << main
            << Then::StyleDropped;
        QTest::newRow("spread editor: as Cancel")
            << true << QStringList{"alt+s", "e"} << "Spread Editor" << QStringList{"1", "Down", "Down"}
            << Close::AltF4 << cross << Then::SpreadBack;
        QTest::newRow("rune viewer: its close box")
            << true << QStringList{"alt+f", "v"} << "View the Runes" << QStringList{"o", "d", "i", "n"}
            << Close::AltF4 << cross << Then::SpreadBack;
        QTest::newRow("version box: goes at once, as a click on it")
            << false << QStringList{"alt+h", "i"} << "Timer" << none << Close::Protocol << main
            << Then::GoneAtOnce;
        QTest::newRow("splash at start: stays and opens the main window")
            << false << none << "Timer" << none << Close::Protocol << main << Then::SplashOpensMain;
        QTest::newRow("help viewer: closes, the program runs on")
            << false << QStringList{"F1"} << "Tessivar Help" << none << Close::AltF4 << main << Then::Nothing;
    }
    // clang-format on
    void closeFromTheWindowManager() {
        QFETCH(bool, castFirst);
        QFETCH(QStringList, open);
        QFETCH(QString, window);
        QFETCH(QStringList, meanwhile);
        QFETCH(Close, close);
        QFETCH(QStringList, after);
        QFETCH(Then, then);

        WindowManagedProgram program(x11_);
        QVERIFY(program.start({{QStringLiteral("Default Save Directory"), program.saveFolder()}}));
        QString id;
        if (then == Then::SplashOpensMain) {
            id = program.waitForWindow(QStringLiteral("Timer"), 10000);
            QVERIFY2(!id.isEmpty(), "the splash did not appear");
        } else {
            const QString main = program.waitForWindow(QStringLiteral("Odins Rune"));
            QVERIFY2(!main.isEmpty(), "the main window did not appear");
            QVERIFY(x11_.maximizedByWindowManager(main));
            QVERIFY(x11_.activate(main));
            QTest::qWait(300);
            QString before;
            if (castFirst) {
                // Spread > Runic Cross, then Space on "Cast Runes", which has the keyboard.
                program.keys({QStringLiteral("alt+s"), QStringLiteral("r"), QStringLiteral("space")});
                QVERIFY(program.waitForWindow(QStringLiteral("Runic Cross"), 5000) == main);
                program.keys({QStringLiteral("alt+s"), QStringLiteral("c")});
                before = program.clipboard();
                QVERIFY2(before.startsWith(QLatin1String("Runic Cross")), qPrintable(before.left(40)));
            }
            // The clock of a box that goes by itself starts as the last key that opens it
            // lands: a box that ignored the close would be on screen for its own seconds.
            if (!open.isEmpty()) program.keys(open.mid(0, open.size() - 1));
            QElapsedTimer sinceOpened;
            sinceOpened.start();
            if (!open.isEmpty()) program.keys({open.last()});
            if (window.isEmpty()) {
                // The about window shows no title; it is the one window on screen meanwhile.
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        const QList<ProgramWindow> shown = program.visibleWindows();
                        if (shown.size() == 1 && shown.first().id != main) id = shown.first().id;
                        return !id.isEmpty();
                    },
                    10000));
            } else if (window == QLatin1String("Odins Rune")) {
                id = main;
            } else {
                id = program.waitForWindow(window, 10000);
            }
            QVERIFY2(!id.isEmpty(), qPrintable(QStringLiteral("\"%1\" did not appear").arg(window)));
            if (!meanwhile.isEmpty() || then == Then::StyleDropped) QVERIFY(x11_.activate(id));
            program.keys(meanwhile);
            if (then == Then::StyleDropped) {
                // The Appearance page, and a click on the fifth sample: style 4 is chosen.
                program.keys({QStringLiteral("alt+a")});
                const QPoint sample =
                    program.insideOf(id) + QPoint((75 + 150 + 4725 + 450) / 15, (105 + 510 + 105 + 600) / 15);
                // The pointer rests on the sample first (its name shows), so that only the
                // click itself can change the window: the sample is marked.
                program.pointAt(sample);
                const QByteArray unmarked = program.picture(id);
                program.click(sample);
                QVERIFY2(!unmarked.isEmpty() && program.picture(id) != unmarked,
                         "the click on the fifth sample chose no style");
            }
            if (then == Then::SpreadBack) QVERIFY(program.clipboard() == before);
            if (close == Close::AltF4) {
                QVERIFY(x11_.activate(id));
                x11_.pressAltF4();
            } else {
                QVERIFY(SendDeleteWindow(x11_.display(), id));
            }
            if (then == Then::KeysStored) {
                QVERIFY2(program.endsWithin(10000), "the program did not end");
                // Maximized: state 2 and the normal window's default size, centred.
                QCOMPARE(program.stored(QStringLiteral("Window State")), QStringLiteral("2"));
                QCOMPARE(program.stored(QStringLiteral("Window Width")), QStringLiteral("9420"));
                QCOMPARE(program.stored(QStringLiteral("Window Height")), QStringLiteral("7035"));
                QCOMPARE(program.stored(QStringLiteral("Window Left")), QStringLiteral("9690"));
                QCOMPARE(program.stored(QStringLiteral("Window Top")), QStringLiteral("4582.5"));
                return;
            }
            if (then == Then::SavedBare) {
                // Cancel empties both boxes and asks where to save the spread without them.
                const QString files = program.waitForWindow(QStringLiteral("Save Rune Spread"), 5000);
                QVERIFY2(!files.isEmpty(), "the file dialog of a save without details did not open");
                QVERIFY(x11_.activate(files));
                program.type(QStringLiteral("bare.spd"));
                program.keys({QStringLiteral("Return")});
                QVERIFY(program.waitUntilWindowGone(files, 5000));
            }
            QVERIFY2(program.waitUntilWindowGone(id, 5000), "the window is still on screen");
            if (then == Then::GoneAtOnce)
                QVERIFY2(sinceOpened.elapsed() < 2700,
                         qPrintable(QStringLiteral("gone %1 ms after it opened").arg(sinceOpened.elapsed())));
            QTest::qWait(600);
            QCOMPARE(program.visibleTitles(), after);
            if (then == Then::SpreadBack) {
                program.keys({QStringLiteral("alt+s"), QStringLiteral("c")});
                QCOMPARE(program.clipboard(), before);
            }
            if (then == Then::SavedBare) {
                QFile saved(QDir(program.saveFolder()).filePath(QStringLiteral("bare.spd")));
                QVERIFY2(saved.open(QIODevice::ReadOnly), "no file was saved");
                const QByteArray text = saved.readAll();
                QVERIFY(text.startsWith("\"Runic Cross\"\r\n"));
                // The typed question went with Cancel: both places read as empty.
                QCOMPARE(text.count("No Information Entered"), 2);
                QVERIFY(!text.contains("que"));
            }
            if (then == Then::NothingPrinted) {
                QVERIFY2(!program.messages().contains(QLatin1String("print")),
                         qPrintable(program.messages()));
                QVERIFY(!QDir(program.home() + QStringLiteral("/PDF")).exists() ||
                        QDir(program.home() + QStringLiteral("/PDF")).isEmpty());
            }
            if (then == Then::StyleDropped) {
                // Preferences again, and OK (Enter): a style still chosen would be stored now.
                program.keys({QStringLiteral("alt+f"), QStringLiteral("r")});
                QVERIFY(!program.waitForWindow(QStringLiteral("Settings"), 5000).isEmpty());
                program.keys({QStringLiteral("Return")});
                QVERIFY(program.waitUntilGone(QStringLiteral("Settings"), 5000));
                QVERIFY2(!program.storeHas(QStringLiteral("Rune Style")),
                         qPrintable(program.stored(QStringLiteral("Rune Style"))));
            }
            QVERIFY2(program.running(), qPrintable(program.status()));
            return;
        }
        // The splash of a start: a close from outside leaves it on screen, and it opens the
        // main window as always; the program never runs on with nothing on screen.
        QVERIFY(SendDeleteWindow(x11_.display(), id));
        QTest::qWait(800);
        QVERIFY(program.visibleTitles().contains(QStringLiteral("Timer")));
        QVERIFY(!program.waitForWindow(QStringLiteral("Odins Rune"), 8000).isEmpty());
        QVERIFY(program.waitUntilGone(QStringLiteral("Timer"), 5000));
        QCOMPARE(program.visibleTitles(), after);
        QVERIFY(program.running());
    }
};

QTEST_GUILESS_MAIN(TestWmClose)
#include "test_wm_close.moc"
