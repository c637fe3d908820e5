// The main window's load, resize handling and close, through the real window.
#include "casting/timerform.h"
#include "casting/windows.h"
#include "catalogue/resourcepictures.h"
#include "mainwindow_fixture.h"
#include "preferences/settingsstore.h"
#include "test_helpers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>
#include <QtTest>

using namespace tessivar;
using tessivar::testing::Child;
using tessivar::testing::MainControls;
using tessivar::testing::MainWindowFixture;

namespace {

// A place in twips as the window reads it back: snapped to whole pixels.
double Snap(double twips) { return TwipsToPixels(twips) * double(TwipsPerPixel); }

// Centred on the screen in twips, without rounding.
double CentredLeft(double width) { return (RuneMain::ScreenWidth() - width) / 2; }
// On a screen 9000 twips high, a height of 6345 gives 1327.5. The half is kept here, and callers
// that compare with a placed window pass the result through Snap first.
double CentredTop(double height) { return (RuneMain::ScreenHeight() - height) / 2; }

// A null value leaves the key absent, so a data row can ask for the window's own default. An empty
// but non-null string would still be written.
void Store(const QString& key, const QString& value) {
    if (!value.isNull()) SettingsStore::Write(key, value);
}

// Shows a loaded window in its loaded state, as the splash does.
bool ShowLoaded(RuneMain& w) {
    // Form_Load leaves the window hidden but already reporting its state, so the state is read
    // before showing. Calling show() for a loaded state of 2 would not be the maximized start
    // under test.
    if (w.WindowState() == 2)
        w.showMaximized();
    else
        w.show();
    // Waits until the platform has really exposed the window; sizes and places read earlier might
    // not be settled.
    return QTest::qWaitForWindowExposed(&w);
}

// Leaves the maximized or minimized state. The events are processed before the state is read,
// because the size and layout that callers check next follow from them.
bool Restore(RuneMain& w) {
    w.showNormal();
    QCoreApplication::processEvents();
    return w.WindowState() == 0;
}

// The reading panel's place and the place of "Cast Runes", in twips.
TwipsRect PanelPlace(const RuneMain& w) {
    return Child<ReadingPanel>(w, QStringLiteral("Picture1"))->twips();
}
// Read from the button's recorded place in twips, not from its pixel geometry, so it can be
// compared exactly with layout arithmetic.
TwipsRect CastPlace(const RuneMain& w) {
    return Child<CastButton>(w, QStringLiteral("Command1"))->place.twips();
}

// The six pictures that a cast of the Runic Cross makes visible. Tests loop over them to see that
// a resize or a restore has not left one hidden.
const char* SpreadControls[] = {"imgRcPast",  "imgRcNow",  "imgRcFuture",
                                "imgRcFound", "imgRcChal", "imgRcOut"};

} // namespace

// Drives a real window through load, show, resize and close. The cases share the settings store
// and globals such as StyleIndex, so what a case needs is written to the store before Form_Load
// reads it. Slots ending in _data supply rows to the slot with the same name.
class TestMainWindowLife : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and again before each data row, so keys stored by
    // an earlier close cannot leak into the next load.
    void init() { SettingsStore::DeleteSection(); }

    // With no keys stored, load has to supply each default itself: spread, save folder, style and
    // a maximized window.
    void firstStartOnEmptyStore() {
        MainWindowFixture f;
        RuneMain& w = f.make();
        QCOMPARE(w.Caption(), QStringLiteral("Tessivar"));
        w.Form_Load();
        // The caption doubles as the name of the current spread, so loading replaces the program's
        // name with the default spread.
        QCOMPARE(w.Caption(), QStringLiteral("Odins Rune"));
        QCOMPARE(w.DefaultSpread(), QStringLiteral("Odins Rune"));
        QCOMPARE(w.DefaultSaveDirectory(), RuneMain::ProgramFolder());
        QCOMPARE(StyleIndex, std::int16_t(0));
        QCOMPARE(w.WindowState(), 2);
        QVERIFY(!w.isVisible()); // the splash shows it
        QVERIFY(ShowLoaded(w));
        QVERIFY(w.isMaximized());
        // Restoring gives the minimum size at the place centred for the initial size.
        QVERIFY(Restore(w));
        // The initial size of 9300 x 6345 is below the minimum and grows to 9420 x 7035, but the
        // place was worked out before that. On a screen 12000 twips wide, left comes from (12000 -
        // 9300) / 2 = 1350, not from the 1290 that the final width would give.
        QCOMPARE(w.Width(), 9420.0);
        QCOMPARE(w.Height(), 7035.0);
        QCOMPARE(w.Left(), Snap(CentredLeft(9300)));
        QCOMPARE(w.Top(), Snap(CentredTop(6345)));
        QVERIFY(f.messages.isEmpty());
    }

    // clang-format off
    void loadCorrections_data() {
        // The first five columns are text exactly as it stands in the store; the rest is what the
        // shown window must report. Sizes and places are in twips, 15 to the pixel.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("left"); // a null string: the key is absent
        QTest::addColumn<QString>("top");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<double>("expWidth");
        QTest::addColumn<double>("expHeight");
        QTest::addColumn<double>("expLeft"); // before snapping to pixels
        QTest::addColumn<double>("expTop");
        const QString none;
        // A width of 8000 is under the minimum of 9420 and is raised to it. The stored place stays
        // as it was and is not centred again for the new width.
        QTest::newRow("narrow widens") << "0"
                                       << "8000"
                                       << "7035"
                                       << "600"
                                       << "450" << false << 9420.0 << 7035.0 << 600.0 << 450.0;
        // Width and height are corrected separately: 5000 becomes 7035 while a width of exactly
        // 9420 passes untouched.
        QTest::newRow("low heightens, exact width kept")
            << "0"
            << "9420"
            << "5000"
            << "600"
            << "450" << false << 9420.0 << 7035.0 << 600.0 << 450.0;
        // A negative coordinate is replaced by 360, not by 0, and the other coordinate keeps its
        // stored value.
        QTest::newRow("negative left") << "0"
                                       << "9420"
                                       << "7035"
                                       << "-300"
                                       << "200" << false << 9420.0 << 7035.0 << 360.0 << 200.0;
        // -15 is a single pixel above the screen, which is already enough for the replacement.
        QTest::newRow("negative top") << "0"
                                      << "9420"
                                      << "7035"
                                      << "600"
                                      << "-15" << false << 9420.0 << 7035.0 << 600.0 << 360.0;
        // Zero is the boundary: only values below it are replaced, so a window in the top left
        // corner stays there.
        QTest::newRow("zero place kept") << "0"
                                         << "9420"
                                         << "7035"
                                         << "0"
                                         << "0" << false << 9420.0 << 7035.0 << 0.0 << 0.0;
        // Above the minimum and within the desktop, a stored size is used as it is.
        QTest::newRow("larger size kept") << "0"
                                          << "10500"
                                          << "8010"
                                          << "600"
                                          << "450" << false << 10500.0 << 8010.0 << 600.0 << 450.0;
        // The corrections also apply to a window that opens maximized. They show only after
        // restoring, because the maximized size hides them.
        QTest::newRow("maximized restores to corrected place")
            << "2"
            << "9420"
            << "7035"
            << "-300"
            << "200" << true << 9420.0 << 7035.0 << 360.0 << 200.0;
        QTest::newRow("maximized restores to stored size")
            << "2"
            << "10500"
            << "8010"
            << "600"
            << "450" << true << 10500.0 << 8010.0 << 600.0 << 450.0;
        // State 1 is minimized. It is not honoured at load, so the program does not start out of
        // sight, but the stored size and place still count.
        QTest::newRow("state 1 opens normal") << "1"
                                              << "10500"
                                              << "8010"
                                              << "600"
                                              << "450" << false << 10500.0 << 8010.0 << 600.0 << 450.0;
        // A number that is no window state falls back to normal without spoiling the other keys.
        QTest::newRow("state 7 opens normal") << "7"
                                              << "9420"
                                              << "7035"
                                              << "600"
                                              << "450" << false << 9420.0 << 7035.0 << 600.0 << 450.0;
        // A stored place may have a fraction: 1882.5 twips is 125.5 pixels. The expected value
        // goes through Snap, so it is rounded by the same conversion as the other places.
        QTest::newRow("half twips place") << "0"
                                          << "9420"
                                          << "7035"
                                          << "1290"
                                          << "1882.5" << false << 9420.0 << 7035.0 << 1290.0 << 1882.5;
        // The width is already 9420, yet the expected place is centred for 9300. The default place
        // follows the initial size, whatever size is stored.
        QTest::newRow("missing place centres the initial size")
            << "0"
            << "9420"
            << "7035" << none << none << false << 9420.0 << 7035.0 << CentredLeft(9300) << CentredTop(6345);
        // Without a stored size the window takes the minimum, and the stored place still holds.
        QTest::newRow("missing size") << "0" << none << none << "600"
                                      << "450" << false << 9420.0 << 7035.0 << 600.0 << 450.0;
        // A size beyond the desktop (the offscreen screen is 800 x 600 pixels) is damage.
        QTest::newRow("size of 32767 pixels") << "0" << "491505" << "491505" << "600" << "450" << false
                                              << 9420.0 << 7035.0 << 600.0 << 450.0;
        // 12015 twips is 801 pixels, one more than the screen has. The width drops to the minimum
        // of 9420 and is not cut down to 12000.
        QTest::newRow("wider than the desktop") << "0" << "12015" << "7035" << "600" << "450" << false
                                                << 9420.0 << 7035.0 << 600.0 << 450.0;
        // 12000 twips is exactly 800 pixels, so a width equal to the desktop is still accepted.
        QTest::newRow("as wide as the desktop") << "0" << "12000" << "7035" << "0" << "450" << false
                                                << 12000.0 << 7035.0 << 0.0 << 450.0;
        // A place stored on a larger monitor than this one opens centred.
        QTest::newRow("right of every screen") << "0" << "9420" << "7035" << "40000" << "450" << false
                                               << 9420.0 << 7035.0 << CentredLeft(9300) << CentredTop(6345);
        // 20000 twips is about 1333 pixels, far below a screen of 600. The left of 600 would be
        // usable, but both coordinates are given up together and the window is centred.
        QTest::newRow("below every screen") << "0" << "9420" << "7035" << "600" << "20000" << false
                                            << 9420.0 << 7035.0 << CentredLeft(9300) << CentredTop(6345);
        // The corner lies at about 733 x 533 pixels, inside the screen, so the place is kept
        // although most of the window hangs over the edge.
        QTest::newRow("partly on the screen") << "0" << "9420" << "7035" << "11000" << "8000" << false
                                              << 9420.0 << 7035.0 << 11000.0 << 8000.0;
    }
    // clang-format on

    void loadCorrections() {
        QFETCH(QString, state);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(bool, maximized);
        QFETCH(double, expWidth);
        QFETCH(double, expHeight);
        QFETCH(double, expLeft);
        QFETCH(double, expTop);
        // The keys have to be in place before Form_Load, which reads them. A null column leaves
        // its key absent.
        Store(SettingsStore::KeyWindowState, state);
        Store(SettingsStore::KeyWindowWidth, width);
        Store(SettingsStore::KeyWindowHeight, height);
        Store(SettingsStore::KeyWindowLeft, left);
        Store(SettingsStore::KeyWindowTop, top);
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        // Checked while the window is still hidden, since ShowLoaded picks its way of showing from
        // this value.
        QCOMPARE(w.WindowState(), maximized ? 2 : 0);
        QVERIFY(ShowLoaded(w));
        QCOMPARE(w.isMaximized(), maximized);
        // A maximized window reports the size of the screen, so it is restored before the stored
        // or corrected placement can be compared.
        if (maximized) QVERIFY(Restore(w));
        QCOMPARE(w.Width(), expWidth);
        QCOMPARE(w.Height(), expHeight);
        // The window sits on whole pixels. A top of 200 twips is 13.3 pixels and cannot be read
        // back as 200, so the expected place is snapped as well.
        QCOMPARE(w.Left(), Snap(expLeft));
        QCOMPARE(w.Top(), Snap(expTop));
        // Laid out for the size it shows with.
        QCOMPARE(PanelPlace(w).left, int(expWidth) - 4260 - 360);
    }

    // The caption keeps the whole text, however long; the window system's title is its start.
    void longCaptionIsKeptWhole() {
        MainWindowFixture f;
        RuneMain& w = f.make();
        const QString name = SpreadNames::RunicCross + QString(5'000'000, QLatin1Char(' '));
        w.SetCaption(name);
        QCOMPARE(w.Caption(), name);
        // The 11 is the length of "Runic Cross". The title is therefore the first TitleLimit
        // characters of the caption plus one ellipsis character.
        QCOMPARE(w.windowTitle(),
                 SpreadNames::RunicCross + QString(TitleLimit - 11, QLatin1Char(' ')) + QChar(0x2026));
        // It names no spread, as its whole text says.
        w.Command1_Click();
        // Casting looks up the spread by the full caption. Had it used a trimmed or shortened
        // text, the trailing spaces would be lost and the Runic Cross pictures would appear.
        QVERIFY(!RuneMain::Shown(MainControls(w).Image(QStringLiteral("imgRcPast"))));
        // A caption within the limit becomes the title unchanged, without an ellipsis.
        w.SetCaption(SpreadNames::RunicCross);
        QCOMPARE(w.windowTitle(), SpreadNames::RunicCross);
    }

    // clang-format off
    void loadSetsCaptionAndStyle_data() {
        // The Positions menu appears only for the row whose spread has positions. The last row
        // holds a name that is no spread: load takes it as caption all the same and leaves the
        // menu hidden.
        QTest::addColumn<QString>("spread");
        QTest::addColumn<bool>("positionsMenu");
        QTest::newRow("a spread with positions") << "Runic Cross" << true;
        QTest::newRow("a single-rune spread") << "Yes or No" << false;
        QTest::newRow("no spread at all") << "Tarot Cross" << false;
    }
    // clang-format on

    void loadSetsCaptionAndStyle() {
        QFETCH(QString, spread);
        QFETCH(bool, positionsMenu);
        SettingsStore::Write(SettingsStore::KeyDefaultSpread, spread);
        SettingsStore::Write(SettingsStore::KeyDefaultSaveDirectory, QStringLiteral("/no/such/folder"));
        SettingsStore::Write(SettingsStore::KeyRuneStyle, QStringLiteral("3"));
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QCOMPARE(w.Caption(), spread); // unchecked
        QCOMPARE(w.DefaultSpread(), spread);
        // The folder does not exist, yet it comes back as stored: load neither checks it nor falls
        // back to the program folder.
        QCOMPARE(w.DefaultSaveDirectory(), QStringLiteral("/no/such/folder"));
        QCOMPARE(RuneMain::Shown(w.Item("mnuPositions")), positionsMenu);
        QCOMPARE(StyleIndex, std::int16_t(3));
        QCOMPARE(w.State().shown, std::int16_t(0));
    }

    void menuBarAtStart() {
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QStringList titles;
        for (QAction* a : w.menuBar()->actions()) titles << a->text();
        // actions() also returns hidden entries, so "&Positions" is listed here although it is not
        // visible at the start.
        QCOMPARE(titles, (QStringList{"&File", "&Positions", "&Spread", "&Help"}));
        // Every item is enabled; only the Positions menu and Spread Details start hidden.
        for (const char* menu : {"mnuFile", "mnuSpread", "mnuHelp", "mnuInstruct"}) {
            for (QAction* a : w.Menu(QString::fromLatin1(menu))->actions()) {
                QCOMPARE(a->isVisible(), a->objectName() != QLatin1String("mnuSavedDetails"));
                // Qt counts an invisible action as disabled, so the check is limited to the
                // visible ones.
                if (a->isVisible()) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
            }
        }
        QVERIFY(!RuneMain::Shown(w.Item("mnuPositions")));
        QCOMPARE(w.Item("mnuThrRune")->text(), QStringLiteral("&Three  Rune Spread"));
        QCOMPARE(w.Menu("mnuRTFile")->parent(), &w); // the popups are not in the menu bar
        QVERIFY(!w.menuBar()->actions().contains(w.Menu("mnuRTFile")->menuAction()));
        QVERIFY(!w.menuBar()->actions().contains(w.Menu("mnuMisc")->menuAction()));
    }

    // clang-format off
    void closeStoresPlacement_data() {
        QTest::addColumn<int>("state"); // 0 normal, 1 minimized, 2 maximized
        QTest::addColumn<QStringList>("keys");
        // On the 800 x 600 screen these are 1290 and 982.5. They are stored unrounded, so the text
        // for top keeps its fraction.
        const QString left = QString::number(CentredLeft(9420));
        const QString top = QString::number(CentredTop(7035));
        QTest::newRow("normal") << 0 << QStringList{"0", "10500", "8010", "600", "450"};
        // Closing while minimized stores state 0 with the minimum size, centred, so the next start
        // is a normal window. The 10500 x 8010 it was loaded with is not written back.
        QTest::newRow("minimized") << 1 << QStringList{"0", "9420", "7035", left, top};
        // Closing while maximized keeps state 2 but likewise stores the minimum size and its
        // centred place, not the size from before maximizing.
        QTest::newRow("maximized") << 2 << QStringList{"2", "9420", "7035", left, top};
    }
    // clang-format on

    void closeStoresPlacement() {
        QFETCH(int, state);
        QFETCH(QStringList, keys);
        // The loaded size and place differ from the minimum and its centred place, so the rows can
        // tell values carried through from values put in at close.
        SettingsStore::Write(SettingsStore::KeyWindowState, QStringLiteral("0"));
        SettingsStore::Write(SettingsStore::KeyWindowWidth, QStringLiteral("10500"));
        SettingsStore::Write(SettingsStore::KeyWindowHeight, QStringLiteral("8010"));
        SettingsStore::Write(SettingsStore::KeyWindowLeft, QStringLiteral("600"));
        SettingsStore::Write(SettingsStore::KeyWindowTop, QStringLiteral("450"));
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QVERIFY(ShowLoaded(w));
        if (state == 1) w.showMinimized();
        if (state == 2) w.showMaximized();
        QCoreApplication::processEvents();
        QCOMPARE(w.WindowState(), state);
        // The spread preferences are not the main window's to store.
        SettingsStore::DeleteSection();
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        const QString stored[] = {SettingsStore::Read(SettingsStore::KeyWindowState, {}),
                                  SettingsStore::Read(SettingsStore::KeyWindowWidth, {}),
                                  SettingsStore::Read(SettingsStore::KeyWindowHeight, {}),
                                  SettingsStore::Read(SettingsStore::KeyWindowLeft, {}),
                                  SettingsStore::Read(SettingsStore::KeyWindowTop, {})};
        QCOMPARE((QStringList{stored[0], stored[1], stored[2], stored[3], stored[4]}), keys);
        for (const QString& key : {SettingsStore::KeyDefaultSpread, SettingsStore::KeyDefaultSaveDirectory,
                                   SettingsStore::KeyRuneStyle})
            QVERIFY(SettingsStore::Read(key, QStringLiteral("absent")) == QLatin1String("absent"));
    }

    void closeClosesOtherWindowsOnce() {
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QVERIFY(ShowLoaded(w));
        // The pointer turns null when the box is destroyed, which tells deletion apart from mere
        // hiding.
        QPointer<TimerForm> box = new TimerForm(&w); // the version box on screen
        box->show();
        // These three live on the stack, so closing the main window may hide them but must not
        // delete them.
        QWidget helpInfo, information, settings;
        Windows::HelpInfo = &helpInfo;
        Windows::Information = &information;
        Windows::Settings = &settings;
        for (QWidget* other : {&helpInfo, &information, &settings}) other->show();
        QVERIFY(w.close());
        // deleteLater() only posts an event, and no event loop is running here to handle it.
        // Without this call the box would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!box);
        for (QWidget* other : {&helpInfo, &information, &settings}) QVERIFY(!other->isVisible());
        // The keys are written once: a second close stores nothing again.
        SettingsStore::Write(SettingsStore::KeyWindowWidth, QStringLiteral("12345"));
        // The marker 12345 survives only if this second unload skips the writing. Otherwise the
        // window's own width would replace it.
        w.Form_Unload();
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyWindowWidth, {}), QStringLiteral("12345"));
    }

    void exitClosesTheWindow() {
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QVERIFY(ShowLoaded(w));
        QPointer<TimerForm> box = new TimerForm(&w);
        box->show();
        // Goes through the menu action, so the connection from the Exit item to the close is
        // tested too.
        w.Item("mnuExit")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!box);
        QVERIFY(!w.isVisible());
        // The store was empty, so the window opened maximized, and the close that Exit caused
        // stored that state.
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyWindowState, {}), QStringLiteral("2"));
    }

    // clang-format off
    void resizeBelowMinimum_data() {
        QTest::addColumn<double>("width"); // outer size asked for
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("expWidth");
        QTest::addColumn<double>("expHeight");
        QTest::newRow("too narrow") << 8010.0 << 9000.0 << 9420.0 << 9000.0;
        QTest::newRow("too low") << 12000.0 << 5010.0 << 12000.0 << 7035.0;
        QTest::newRow("both") << 3000.0 << 3000.0 << 9420.0 << 7035.0;
        QTest::newRow("exactly the minimum") << 9420.0 << 7035.0 << 9420.0 << 7035.0;
    }
    // clang-format on

    void resizeBelowMinimum() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, expWidth);
        QFETCH(double, expHeight);
        SettingsStore::Write(SettingsStore::KeyWindowState, QStringLiteral("0"));
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QVERIFY(ShowLoaded(w));
        // Width and height in the rows are outer sizes, while QWindow::resize() takes the size
        // inside the frame. The difference is measured here and subtracted below.
        const int frameW = w.frameGeometry().width() - w.width();
        const int frameH = w.frameGeometry().height() - w.height();
        for (bool byPlatform : {false, true}) {
            // Each pass starts from a size well above the minimum. Otherwise the second pass would
            // begin at the size the first one left, and the request might change nothing.
            w.SetPlace(600, 450, 15000, 10005);
            QCoreApplication::processEvents();
            // Asked through the window, or made by the platform past the toolkit's minimum
            // (as a window manager that ignores it would).
            if (byPlatform)
                w.windowHandle()->resize(TwipsToPixels(width) - frameW, TwipsToPixels(height) - frameH);
            else
                w.SetPlace(600, 450, width, height);
            QCoreApplication::processEvents();
            QCOMPARE(w.Width(), expWidth);
            QCOMPARE(w.Height(), expHeight);
            // Laid out for the corrected size.
            QCOMPARE(PanelPlace(w).left, int(expWidth) - 4260 - 360);
            // "Cast Runes" hangs from the bottom edge: at the minimum height its top is 7035 -
            // 1440 = 5595. A layout done for the requested height would put it elsewhere.
            QCOMPARE(CastPlace(w), (TwipsRect{360, int(expHeight) - 1440, 1020, 360}));
        }
    }

    void minimizedWindowIsLeftAlone() {
        SettingsStore::Write(SettingsStore::KeyWindowState, QStringLiteral("0"));
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QVERIFY(ShowLoaded(w));
        w.ChooseSpread(SpreadNames::RunicCross);
        w.Command1_Click();
        // With no stored size the width is 9420, so this is 9420 - 4260 - 360 = 4800. A layout for
        // the 12000 asked for below would move it to 7380, which the later check would notice.
        const int panelLeft = PanelPlace(w).left;
        w.showMinimized();
        QCoreApplication::processEvents();
        QCOMPARE(w.WindowState(), 1);
        // A size change while minimized lays nothing out and hides nothing.
        w.SetPlace(600, 450, 12000, 9000);
        QCoreApplication::processEvents();
        QCOMPARE(PanelPlace(w).left, panelLeft);
        for (const char* name : SpreadControls)
            QVERIFY(RuneMain::Shown(MainControls(w).Image(QString::fromLatin1(name))));
        // Restoring lays it out for the restored size.
        QVERIFY(Restore(w));
        // Computed from the width the window reports after restoring, because the size was changed
        // while it was minimized.
        QCOMPARE(PanelPlace(w).left, int(w.Width()) - 4260 - 360);
        for (const char* name : SpreadControls)
            QVERIFY(RuneMain::Shown(MainControls(w).Image(QString::fromLatin1(name))));
    }

    // clang-format off
    void resizeShowsTheSpreadAgain_data() {
        QTest::addColumn<bool>("answerShown");
        QTest::newRow("answer hidden") << false;
        QTest::newRow("answer shown") << true;
    }
    // clang-format on

    void resizeShowsTheSpreadAgain() {
        QFETCH(bool, answerShown);
        SettingsStore::Write(SettingsStore::KeyWindowState, QStringLiteral("0"));
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QVERIFY(ShowLoaded(w));
        w.ChooseSpread(SpreadNames::RunicCross);
        w.Command1_Click();
        // The label's visibility is set by hand, so the resize has to preserve it in both cases
        // and cannot derive it from the cast.
        MainControls(w).lblYesNo->setVisible(answerShown);
        const TwipsRect before = MainControls(w).Image("imgRcPast")->twips();
        w.SetPlace(600, 450, 15000, 12000);
        QCoreApplication::processEvents();
        // Proves that the resize really laid the pictures out again; without it, the visibility
        // checks below would also pass if nothing had happened.
        QVERIFY(MainControls(w).Image("imgRcPast")->twips() != before);
        for (const char* name : SpreadControls)
            QVERIFY(RuneMain::Shown(MainControls(w).Image(QString::fromLatin1(name))));
        QVERIFY(RuneMain::Shown(MainControls(w).Label("lblRcFound")));
        // Other spreads stay hidden; the answer keeps its visibility.
        QVERIFY(!RuneMain::Shown(MainControls(w).Image("imgThrRuneOvr")));
        // Showing the spread again must bring back only its own controls, not those of a spread
        // that was not cast.
        QVERIFY(!RuneMain::Shown(MainControls(w).imgRune1));
        QCOMPARE(RuneMain::Shown(MainControls(w).lblYesNo), answerShown);
    }

    // The sky is the tile at its own size, row by row from the top left corner, as far as the
    // window reaches: here three tiles across and two down.
    void backgroundTilesCoverTheWindow() {
        SettingsStore::Write(SettingsStore::KeyWindowState, QStringLiteral("0"));
        // 11700 x 8700 twips is 780 x 580 pixels. With a tile of 280 x 448 this needs three
        // columns, since two reach 560, and two rows.
        Store(SettingsStore::KeyWindowWidth, QStringLiteral("11700"));
        Store(SettingsStore::KeyWindowHeight, QStringLiteral("8700"));
        Store(SettingsStore::KeyWindowLeft, QStringLiteral("0"));
        Store(SettingsStore::KeyWindowTop, QStringLiteral("0"));
        MainWindowFixture f;
        RuneMain& w = f.make();
        w.Form_Load();
        QVERIFY(ShowLoaded(w));
        const QImage tile = ReadResourcePicture(QString::fromLatin1(SkyPicture));
        QCOMPARE(tile.size(), QSize(280, 448)); // 4200 x 6720 twips
        QWidget* surface = w.centralWidget();
        // Makes sure the surface is larger than two tiles across and one down; a smaller one would
        // pass without showing that the tiling repeats.
        QVERIFY(surface->width() > 2 * tile.width() && surface->height() > tile.height());
        QImage sky(surface->size(), QImage::Format_RGB32);
        {
            // The painter ends with this block, so the drawing is finished before the image is
            // compared. Tiles that run past the right or bottom edge are clipped.
            QPainter painter(&sky);
            for (int y = 0; y < sky.height(); y += tile.height())
                for (int x = 0; x < sky.width(); x += tile.width()) painter.drawImage(x, y, tile);
        }
        // Both images use the same pixel format, so their pixel values can be compared directly.
        const QImage shot = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), sky.size());
        // "Cast Runes" stands over the sky at the bottom left; every other pixel is sky.
        const QRect button = MainControls(w).Command1->geometry();
        // Differences are counted and judged once at the end, so a failure reports how many pixels
        // are wrong and not just the first.
        int differing = 0;
        for (int y = 0; y < sky.height(); ++y)
            for (int x = 0; x < sky.width(); ++x)
                if (!button.contains(x, y) && shot.pixel(x, y) != sky.pixel(x, y)) ++differing;
        QCOMPARE(differing, 0);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestMainWindowLife)
#include "test_mainwindow_life.moc"
