// The preferences window on a main window of its own: what it shows, what it stores and
// what it applies.
#include "mainwindow_fixture.h"
#include "preferences/settingsstore.h"
#include "preferences/settingswindow.h"
#include "test_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace tessivar;
using tessivar::testing::MainControls;
using tessivar::testing::MainWindowFixture;
using tessivar::testing::MoveOver;

namespace {

// Returned for a key with no stored value, so a check can tell "never written" or "deleted" from
// any text a test stores, an empty one included.
const QString Absent = QStringLiteral("<absent>");

QString Stored(const QString& key) { return SettingsStore::Read(key, Absent); }

} // namespace

// The tests work on three kinds of state: the settings store, the main window's own defaults, and
// StyleIndex and Image1, which the tests read and set directly and which the windows use too. A
// choice may reach one of these without the others, so most tests check several of them after the
// preferences window has closed.
class TestPreferences : public QObject {
    Q_OBJECT

    MainWindowFixture fx;
    // Points at the window made in init() and dangles once cleanup() has reset fx.window, so it is
    // good only while a test runs.
    RuneMain* mw = nullptr;

    // Opens the window from the File menu and runs the steps while it is open.
    void withSettings(const std::function<void(Settings&)>& steps) {
        // A failing check inside the steps returns from the lambda alone, and this QVERIFY returns
        // from the helper alone: the test is marked failed, but the checks after the call still
        // run. The steps may end with the window still open, as after Apply.
        QVERIFY(tessivar::testing::WithModal<Settings>(*mw, QStringLiteral("mnuSettings"), steps, true));
    }

private slots:
    // Qt Test runs this before every test and again before each data row, so no row sees what
    // another one stored.
    void init() {
        fx.messages.clear();
        mw = &fx.make();
        // Emptied so that a later comparison with Absent proves that the test itself caused no
        // write.
        SettingsStore::DeleteSection();
        // The window already exists here, so its defaults are set directly. Odin is also the name
        // that typedSpread expects to fall back on.
        mw->SetDefaultSpread(SpreadNames::Odin);
        mw->SetDefaultSaveDirectory(RuneMain::ProgramFolder());
    }
    // Runs after each row, failed ones included, so the old main window is gone before init()
    // makes the next.
    void cleanup() { fx.window.reset(); }

    void opensAsLoadedAndOkWithoutChangeWritesNothing() {
        withSettings([&](Settings& s) {
            QCOMPARE(s.windowTitle(), QStringLiteral("Settings"));
            QCOMPARE(s.size(), QSize(578, 300));
            QCOMPARE(s.SSTab1->currentIndex(), 0);
            QCOMPARE(s.SSTab1->tabText(0), QStringLiteral("&General"));
            QCOMPARE(s.SSTab1->tabText(1), QStringLiteral("&Appearance"));
            // Apply is off until something changes, although loading has just filled the combo
            // box, the folder list and the labels.
            QVERIFY(!s.Command3->isEnabled());
            QVERIFY(s.Command1->isDefault());
            QCOMPARE(s.Combo1->currentText(), SpreadNames::Odin);
            QCOMPARE(s.Combo1->count(), 7);
            QCOMPARE(s.Combo1->itemText(3), SpreadNames::RunicCross);
            QCOMPARE(s.Dir1->path(), RuneMain::ProgramFolder());
            QCOMPARE(s.Label4->text(), RuneMain::ProgramFolder());
            QCOMPARE(s.Drive(), VolumeHolding(RuneMain::ProgramFolder(), VolumeRoots()));
            // OpeningDrive is what the drive goes back to when another cannot be read;
            // foldersAndDrives relies on it.
            QCOMPARE(s.OpeningDrive, s.Drive());
            QCOMPARE(s.Label3Text(), Settings::HintLoad);
            QCOMPARE(s.Label1Text(), QStringLiteral("\r\nDefault Spread"));
            QVERIFY(s.Label5->text().isEmpty());
            QCOMPARE(s.MarkedSample(), 0);
            s.Command1->click();
            QVERIFY(!s.isVisible());
        });
        // Runs after OK has closed the window and goes through all keys, so an unchanged field
        // that gets written anyway is caught.
        for (const QString& key : SettingsStore::AllKeys) QCOMPARE(Stored(key), Absent);
    }

    // A damaged "Rune Style" reads as the first style: the stones are drawn and the
    // preferences window marks the first sample.
    void damagedStoredStyleReadsAsTheFirst() {
        // The digit keys reach styles 0 to 9, so 57 is a number that parses well and yet names no
        // style.
        SettingsStore::Write(SettingsStore::KeyRuneStyle, QStringLiteral("57"));
        // Without this the pictures loaded earlier could satisfy the null check below even if
        // Form_Load drew nothing.
        Image1.clear();
        mw->Form_Load();
        QCOMPARE(int(StyleIndex), 0);
        QVERIFY(!Image1[24].isNull());
        withSettings([&](Settings& s) {
            QCOMPARE(s.MarkedSample(), 0);
            s.Command2->click();
        });
        QCOMPARE(int(StyleIndex), 0);
    }

    // clang-format off
    void typedSpread_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a spread") << "Runic Cross"
                                  << "Runic Cross";
        // Names are compared with their letter case: "runic cross" is refused although "Runic
        // Cross" is a spread, and the default set in init() stays.
        QTest::newRow("other letter case") << "runic cross"
                                           << "Odins Rune";
        QTest::newRow("no spread") << "Tessivar"
                                   << "Odins Rune";
    }
    // clang-format on
    void typedSpread() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        withSettings([&](Settings& s) {
            // With the old name selected, the first key typed replaces it instead of adding to it.
            s.Combo1->lineEdit()->selectAll();
            QTest::keyClicks(s.Combo1->lineEdit(), typed);
            // Editable combo boxes complete text while one types; this makes sure that OK gets
            // exactly the typed name.
            QCOMPARE(s.Combo1->currentText(), typed);
            // Typing is no choice from the list: Apply stays off, OK takes the text all the same.
            QVERIFY(!s.Command3->isEnabled());
            s.Command1->click();
            // The window is closed by now but still exists while the steps run, so the combo box
            // can be read: a refused name has been replaced by the old one.
            QCOMPARE(s.Combo1->currentText(), kept);
        });
        QCOMPARE(mw->DefaultSpread(), kept);
        // A refused name writes the old value again.
        QCOMPARE(Stored(SettingsStore::KeyDefaultSpread), kept);
        // A new default spread does not change the spread the main window is showing.
        QCOMPARE(mw->Caption(), SpreadNames::Initial);
        // OK writes the field that was edited, not the style along with it.
        QCOMPARE(Stored(SettingsStore::KeyRuneStyle), Absent);
    }

    void spreadFromListEnablesApply() {
        withSettings([&](Settings& s) {
            // setCurrentIndex does not emit activated, which Qt keeps for choices made by the
            // user, so the signal is emitted by hand on the next line.
            s.Combo1->setCurrentIndex(5);
            emit s.Combo1->activated(5);
            QVERIFY(s.Command3->isEnabled());
            s.Command3->click();
            QVERIFY(s.isVisible());
        });
        QCOMPARE(Stored(SettingsStore::KeyDefaultSpread), SpreadNames::Rectification);
    }

    // clang-format off
    void styleDroppedWithoutApply_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    // clang-format on
    void styleDroppedWithoutApply() {
        QFETCH(QString, how);
        // A QPixmap's cacheKey changes when its contents are replaced, so an equal key later means
        // that the pictures were not loaded again.
        const qint64 before = Image1[12].cacheKey();
        withSettings([&](Settings& s) {
            QTest::mouseClick(s.Image3[3], Qt::LeftButton);
            // A click on a sample changes StyleIndex at once, before Apply. Each way of leaving
            // must therefore put the old value back, or the main window would go on with a style
            // nobody applied.
            QCOMPARE(int(StyleIndex), 3);
            QCOMPARE(s.MarkedSample(), 3);
            QVERIFY(s.Command3->isEnabled());
            if (how == QLatin1String("cancel"))
                s.Command2->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(&s, Qt::Key_Escape);
            else
                s.close();
            QVERIFY(!s.isVisible());
        });
        QCOMPARE(int(StyleIndex), 0);
        QCOMPARE(Image1[12].cacheKey(), before);
        QCOMPARE(Stored(SettingsStore::KeyRuneStyle), Absent);
        // A later Apply in another opening has no style 3 to store.
        withSettings([&](Settings& s) {
            QCOMPARE(s.MarkedSample(), 0);
            // Called directly because Apply is disabled in a fresh opening, and click() on a
            // disabled button does nothing.
            s.Command3_Click();
        });
        QCOMPARE(Stored(SettingsStore::KeyRuneStyle), Absent);
        QCOMPARE(Image1[12].cacheKey(), before);
    }

    // clang-format off
    void applyStoresAndAppliesAStyle_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("chosen");
        // Tells whether new pictures are expected: applying style 4 over a stored 4 must leave
        // them alone, while 2 over 4 must replace them.
        QTest::addColumn<bool>("loads");
        QTest::newRow("the stored style") << 4 << 4 << false;
        QTest::newRow("another style") << 4 << 2 << true;
    }
    // clang-format on
    void applyStoresAndAppliesAStyle() {
        QFETCH(int, stored);
        QFETCH(int, chosen);
        QFETCH(bool, loads);
        SettingsStore::Write(SettingsStore::KeyRuneStyle, QString::number(stored));
        // The main window was made before the value was written, so the style in use is set to
        // match the store by hand.
        StyleIndex = static_cast<std::int16_t>(stored);
        mw->ChooseSpread(SpreadNames::ThreeRune);
        // Puts runes on show, so that there is a displayed picture for Apply to refresh.
        mw->Command1_Click();
        ImageControl* first = MainControls(*mw).Image(QStringLiteral("imgThrRuneOvr"));
        // The copy shares its data with the picture on show, and so its cacheKey, until the
        // control is given another picture.
        const QPixmap shown = first->picture();
        const qint64 before = Image1[mw->State().runes[0]].cacheKey();
        withSettings([&](Settings& s) {
            QCOMPARE(s.MarkedSample(), stored);
            s.Image3_Click(chosen);
            s.Command3->click();
            QVERIFY(s.isVisible());
        });
        QCOMPARE(Stored(SettingsStore::KeyRuneStyle), QString::number(chosen));
        QCOMPARE(int(StyleIndex), chosen);
        QCOMPARE(Image1[mw->State().runes[0]].cacheKey() != before, loads);
        // The runes on show take the new pictures at once.
        QCOMPARE(first->picture().cacheKey() != shown.cacheKey(), loads);
        // Different keys prove only that a new picture was set; this compares the contents with
        // those of the rune drawn first.
        if (loads && !Image1[mw->State().runes[0]].isNull())
            QVERIFY(SamePicture(first->picture(), Image1[mw->State().runes[0]]));
    }

    // clang-format off
    void digitKeys_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("applyOn");
        QTest::newRow("1") << 1 << int(Qt::Key_1) << false << 0 << "Granite (Default style)" << true;
        QTest::newRow("0") << 1 << int(Qt::Key_0) << false << 9 << "Wood Grain" << true;
        QTest::newRow("keypad 5") << 1 << int(Qt::Key_5) << true << 4 << "Ruby" << true;
        QTest::newRow("keypad 0") << 1 << int(Qt::Key_0) << true << 9 << "Wood Grain" << true;
        // A letter stands for no style: StyleIndex stays at 6, and the name shown is that of style
        // 6.
        QTest::newRow("letter") << 1 << int(Qt::Key_K) << false << 6 << "Paisley" << true;
        // Digits count on the Appearance tab only. Here 3 would mean style 2, yet StyleIndex stays
        // 6, and the marked sample stays 0 because the key did not act.
        QTest::newRow("General tab") << 0 << int(Qt::Key_3) << false << 6 << "" << false;
    }
    // clang-format on
    void digitKeys() {
        QFETCH(int, tab);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(int, style);
        QFETCH(QString, name);
        QFETCH(bool, applyOn);
        // No digit row expects 6, so a key that does nothing cannot pass for one that worked.
        StyleIndex = 6;
        withSettings([&](Settings& s) {
            s.SSTab1->setCurrentIndex(tab);
            // Tab 0 is current already, so setting it again signals no change; the name is cleared
            // by hand so that any text found later comes from the key.
            if (tab == 0) s.Label5->clear();
            // Only the release is sent. Qt gives keypad digits the same key values as the top row,
            // and the modifier alone tells them apart.
            QTest::keyRelease(s.SSTab1->tabBar(), Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(int(StyleIndex), style);
            QCOMPARE(s.Label5->text(), name);
            QCOMPARE(s.Command3->isEnabled(), applyOn);
            // The marked sample is StyleIndex's whenever a key acted.
            QCOMPARE(s.MarkedSample(), tab == 1 ? style : 0);
            s.Command2->click();
        });
    }

    // clang-format off
    void tabChangeAndHints_data() {
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("nameCleared");
        QTest::newRow("Label1") << "Label1" << Settings::HintLabel1 << false;
        QTest::newRow("Dir1") << "Dir1" << Settings::HintDir1 << false;
        QTest::newRow("Picture1") << "Picture1" << Settings::HintPicture1 << false;
        QTest::newRow("OK") << "Command1" << Settings::HintOK << true;
        QTest::newRow("Cancel") << "Command2" << Settings::HintCancel << true;
        QTest::newRow("Apply") << "Command3" << Settings::HintApply << true;
        QTest::newRow("Restore Defaults") << "Command4" << Settings::HintRestore << true;
        // The hint expected here is the one put in below, so this row shows that a sample changes
        // the name and leaves the hint alone.
        QTest::newRow("a sample") << "Image3_7" << Settings::HintLoad << false;
    }
    // clang-format on
    void tabChangeAndHints() {
        QFETCH(QString, over);
        QFETCH(QString, hint);
        QFETCH(bool, nameCleared);
        StyleIndex = 1;
        withSettings([&](Settings& s) {
            s.SSTab1->setCurrentIndex(1);
            QCOMPARE(s.Label3Text(), Settings::HintPicture1);
            QCOMPARE(s.Label5->text(), QStringLiteral("Stone"));
            // Going back to the General tab empties both labels, which turning to Appearance had
            // filled.
            s.SSTab1->setCurrentIndex(0);
            QVERIFY(s.Label3->text().isEmpty());
            QVERIFY(s.Label5->text().isEmpty());
            // Both labels get known text first, so that "cleared", "replaced" and "left alone" can
            // be told apart after the move.
            s.Label5->setText(QStringLiteral("Emerald"));
            s.Label3->setText(ToDisplayText(Settings::HintLoad));
            QWidget* target = s.findChild<QWidget*>(over);
            QVERIFY(target);
            // The folder list is an item view, and mouse events over its contents go to the
            // viewport, not to the view.
            MoveOver(over == QLatin1String("Dir1") ? s.Dir1->viewport() : target);
            QCOMPARE(s.Label3Text(), hint);
            const QString name = over == QLatin1String("Image3_7") ? QStringLiteral("Midnight")
                                 : nameCleared                     ? QString()
                                                                   : QStringLiteral("Emerald");
            QCOMPARE(s.Label5->text(), name);
        });
        QVERIFY(Settings::HintRestore.contains(QStringLiteral("default settings. \r\nThe main window")));
    }

    void foldersAndDrives() {
        QTemporaryDir temp;
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("Readings")));
        mw->SetDefaultSaveDirectory(temp.path());
        const QString home = FolderPath(QDir::homePath());
        withSettings([&](Settings& s) {
            QCOMPARE(s.Dir1->path(), FolderPath(temp.path()));
            // A folder other than the program folder is no change in itself; only a move made in
            // the window turns Apply on.
            QVERIFY(!s.Command3->isEnabled());
            // A double-click opens a folder of the list.
            const auto found =
                s.Dir1->findItems(QStringLiteral("Readings"), Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            // The rectangle is in viewport coordinates, hence the clicks on the viewport below.
            const QRect at = s.Dir1->visualItemRect(found.first());
            QTest::mouseClick(s.Dir1->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
            QTest::mouseDClick(s.Dir1->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
            const QString readings = FolderPath(temp.path() + QStringLiteral("/Readings"));
            QCOMPARE(s.Dir1->path(), readings);
            QCOMPARE(s.Label4->text(), readings);
            QVERIFY(s.Command3->isEnabled());
            s.Command3->click();
            QCOMPARE(Stored(SettingsStore::KeyDefaultSaveDirectory), readings);
            QCOMPARE(mw->DefaultSaveDirectory(), readings);
            // Another volume: the folder list moves to its top.
            s.SetDrive(home);
            QCOMPARE(s.Dir1->path(), home);
            QCOMPARE(s.Label4->text(), home);
            // A volume that went away after the list was made.
            s.SetDrive(QStringLiteral("/no-such-volume"));
            // Compares the whole list, so an extra message from the steps before would fail as
            // well.
            QCOMPARE(fx.messages, QStringList{QStringLiteral("Drive is not Ready")});
            QCOMPARE(s.Drive(), s.OpeningDrive);
            // The folder list goes to the top of the opening drive, not back to the folder shown
            // before the failed change.
            QCOMPARE(s.Dir1->path(), s.OpeningDrive);
            s.Command2->click();
        });
        // Cancel drops the moves made after Apply, but the folder applied earlier stays.
        QCOMPARE(mw->DefaultSaveDirectory(), FolderPath(temp.path() + QStringLiteral("/Readings")));
    }

    void goneFolderIsKeptUntilChanged() {
        mw->SetDefaultSaveDirectory(QStringLiteral("/no/such/folder/any/more"));
        withSettings([&](Settings& s) {
            QCOMPARE(s.Dir1->path(), mw->DefaultSaveDirectory());
            QCOMPARE(s.Label4->text(), mw->DefaultSaveDirectory());
            // The list still offers folders to choose from although the current one does not
            // exist.
            QVERIFY(s.Dir1->topLevelItemCount() > 0);
            s.Command1->click();
        });
        // OK must not store the missing folder, nor swap it for another, when the user changed
        // nothing.
        QCOMPARE(Stored(SettingsStore::KeyDefaultSaveDirectory), Absent);
    }

    void restoreDefaults() {
        // Every key gets a value, so one that is Absent at the end must have been deleted by
        // Restore Defaults.
        for (const QString& key : SettingsStore::AllKeys) SettingsStore::Write(key, QStringLiteral("5"));
        StyleIndex = 5;
        mw->SetDefaultSpread(SpreadNames::YesNo);
        mw->SetDefaultSaveDirectory(QDir::tempPath());
        mw->show();
        mw->setWindowState(Qt::WindowMaximized);
        QVERIFY(QTest::qWaitForWindowExposed(mw));
        // A picture no style holds, to see that the default style is loaded again.
        QPixmap standIn(120, 160);
        standIn.fill(Qt::magenta);
        Image1[12] = standIn;
        const qint64 before = Image1[12].cacheKey();
        withSettings([&](Settings& s) {
            s.Command4->click();
            QVERIFY(s.isVisible());
            // The defaults are stored and applied by the button itself, yet Apply is turned on as
            // well.
            QVERIFY(s.Command3->isEnabled());
            QCOMPARE(s.Combo1->currentText(), SpreadNames::Odin);
            QCOMPARE(s.Dir1->path(), RuneMain::ProgramFolder());
            QCOMPARE(s.MarkedSample(), 0);
            // Cancel afterwards keeps the defaults: they are stored already.
            s.Command2->click();
        });
        // The window stays maximized; only the place it would return to is reset, so the checks
        // below read normalGeometry.
        QCOMPARE(mw->WindowState(), 2);
        // The normal place, frame included, as the window's outer size and place count.
        const QSize normal(TwipsToPixels(9420), TwipsToPixels(7035));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QMargins frame(mw->geometry().left() - mw->frameGeometry().left(),
                             mw->geometry().top() - mw->frameGeometry().top(),
                             mw->frameGeometry().right() - mw->geometry().right(),
                             mw->frameGeometry().bottom() - mw->geometry().bottom());
        // normalGeometry leaves the frame out, so the margins are added before comparing with the
        // outer size.
        const QRect outer = mw->normalGeometry().marginsAdded(frame);
        QCOMPARE(outer.size(), normal);
        // Centred in twips first and converted last. With 15 twips to the pixel, a screen 1920
        // wide has 28800, and (28800 - 9420) / 2 = 9690 gives 646 pixels.
        QCOMPARE(outer.topLeft(), QPoint(TwipsToPixels((PixelsToTwips(screen.width()) - 9420) / 2),
                                         TwipsToPixels((PixelsToTwips(screen.height()) - 7035) / 2)));
        QCOMPARE(mw->DefaultSpread(), SpreadNames::Odin);
        QCOMPARE(mw->DefaultSaveDirectory(), RuneMain::ProgramFolder());
        QCOMPARE(int(StyleIndex), 0);
        QVERIFY(Image1[12].cacheKey() != before);
        QCOMPARE(Stored(SettingsStore::KeyDefaultSpread), SpreadNames::Odin);
        QCOMPARE(Stored(SettingsStore::KeyDefaultSaveDirectory), RuneMain::ProgramFolder());
        QCOMPARE(Stored(SettingsStore::KeyWindowWidth), QStringLiteral("9420"));
        QCOMPARE(Stored(SettingsStore::KeyWindowHeight), QStringLiteral("7035"));
        QCOMPARE(Stored(SettingsStore::KeyRuneStyle), QStringLiteral("0"));
        // State and position are removed rather than given a default; all three held "5" before.
        for (const QString& key :
             {SettingsStore::KeyWindowState, SettingsStore::KeyWindowLeft, SettingsStore::KeyWindowTop})
            QCOMPARE(Stored(key), Absent);
    }

    void keyRules() {
        // The order follows the keyboard row: 1 gives style 0, 9 gives 8, and 0 comes last with 9.
        // Codes 97 and 96 act as 49 and 48 do, and -1 means no style.
        QCOMPARE(StyleOfKeyCode(49), 0);
        QCOMPARE(StyleOfKeyCode(57), 8);
        QCOMPARE(StyleOfKeyCode(48), 9);
        QCOMPARE(StyleOfKeyCode(97), 0);
        QCOMPARE(StyleOfKeyCode(96), 9);
        QCOMPARE(StyleOfKeyCode(65), -1);
        QCOMPARE(StyleOfKeyCode(0), -1);
        const QStringList roots{"/", "/home/ann", "/media/stick"};
        // Both "/" and "/home/ann" hold this path, and the longer root wins.
        QCOMPARE(VolumeHolding("/home/ann/Spreads", roots), QStringLiteral("/home/ann"));
        // Whole folder names count: "/home/anne" begins with the letters of "/home/ann" but does
        // not lie inside it.
        QCOMPARE(VolumeHolding("/home/anne", roots), QStringLiteral("/"));
        QCOMPARE(VolumeHolding("/media/stick", roots), QStringLiteral("/media/stick"));
        QCOMPARE(FolderPath("/home/ann/./Spreads/"), QStringLiteral("/home/ann/Spreads"));
        const QStringList volumes = VolumeRoots();
        QCOMPARE(volumes.value(0), QStringLiteral("/"));
        // The home folder is listed as a volume of its own right after the root, which is why
        // foldersAndDrives can pass it to SetDrive.
        QCOMPARE(volumes.value(1), FolderPath(QDir::homePath()));
    }
};

// Supplies main() with the application object that widgets need. The moc file has to be included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
