// The road of a cast and of a reading on the real main window.
#include "casting/positionitems.h"
#include "catalogue/cast.h"
#include "mainwindow_fixture.h"
#include "test_helpers.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// Builds the control names a cast should leave visible: the image of each position, plus its label
// where it has one. The list is sorted because the tests compare it with ShownSpreadControls by
// list equality, where order counts. A caption for which SpreadOf gives null yields an empty list,
// except for the initial one.
QStringList Expected(const QString& caption) {
    QStringList names;
    if (const SpreadDefinition* s = SpreadOf(caption))
        for (const auto& p : s->positions) {
            // The image always goes in, but a position may have no label. An empty name in the
            // list would match no control and fail the comparison.
            names << p.image;
            if (!p.label.isEmpty()) names << p.label;
        }
    // The initial caption is expected to show imgRune1 whatever SpreadOf returns for it. Should
    // the name already be there, removeDuplicates drops the second copy.
    if (caption == SpreadNames::Initial) names << "imgRune1";
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace

// Drives the main window by calling its handlers directly and then reads State() and the controls.
// The tests share one fixture, but init makes the window anew before each of them, so none relies
// on what an earlier one left on screen.
class TestReading : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // Stands in for chance while the tests run. No test expects particular runes from
    // Command1_Click; they read the result back from State().runes. Tests that need certain runes
    // pass them to CastRunes.
    SequenceRandom fixed{{0.37, 0.81, 0.12, 0.55, 0.93, 0.02, 0.66}};

private slots:
    // Qt Test calls this before each test function and again before each data row. The cast source
    // receives a pointer to a member of this object, which is why cleanup has to withdraw it.
    void init() {
        f.make();
        SetCastRandomSource(&fixed);
    }
    // Runs after each row, even one that failed, so the pointer to the member does not stay
    // installed between tests.
    void cleanup() { SetCastRandomSource(nullptr); }

    // clang-format off
    void castShowsExactlyTheSpread_data() {
        // The rows are all the named spreads plus two captions outside that list: the initial one,
        // which still shows imgRune1, and a free caption that should show no spread control at
        // all.
        QTest::addColumn<QString>("caption");
        for (const QString& s : AllSpreadNames()) QTest::newRow(qPrintable(s)) << s;
        QTest::newRow("Tessivar") << SpreadNames::Initial;
        QTest::newRow("no spread") << QStringLiteral("My own reading");
    }
    // clang-format on
    void castShowsExactlyTheSpread() {
        // Sets the caption directly instead of calling ChooseSpread, so that the captions that
        // name no spread take the same path through Command1_Click as the real ones.
        QFETCH(QString, caption);
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.SetCaption(caption);
        w.Command1_Click();
        QCOMPARE(int(w.State().shown), 1);
        QCOMPARE(int(w.State().hoverLock), 0);
        QCOMPARE(ShownSpreadControls(w), Expected(caption));
        QVERIFY(!RuneMain::Shown(c.Picture1));
        // Every shown rune is the very picture of its state.
        if (const SpreadDefinition* s = SpreadOf(caption))
            for (int p = 0; p < int(s->positions.size()); ++p)
                QVERIFY(SamePicture(c.Image(s->positions[p].image)->picture(), Image1[w.State().runes[p]]));
        // After a Yes or No cast the button stays disabled while the answer fades in; fadeSchedule
        // shows the tick that enables it again.
        QCOMPARE(c.Command1->isEnabled(), caption != SpreadNames::YesNo);
    }

    // Choosing the spread that is already chosen is not a no-op: it clears the shown flag, sets
    // the runes to 0 and hides the controls.
    void choosingASpreadEmptiesIt() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::RunicCross);
        w.Command1_Click();
        // Made visible by hand, so that finding it hidden at the end can only come from choosing
        // the spread again.
        w.Item("mnuSavedDetails")->setVisible(true);
        w.ChooseSpread(SpreadNames::RunicCross);
        QCOMPARE(int(w.State().shown), 0);
        QVERIFY(ShownSpreadControls(w).isEmpty());
        for (auto v : w.State().runes) QCOMPARE(int(v), 0);
        QVERIFY(!RuneMain::Shown(w.Item("mnuSavedDetails")));
    }

    // clang-format off
    void positionsMenuFollowsTheSpread_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("items");
        // An empty list means that the spread has no positions to explain, and both menus are then
        // expected to be hidden as a whole.
        QTest::newRow("odin") << SpreadNames::Odin << QStringList();
        // The names stand in the order of the menu's actions, because the test compares lists and
        // not sets.
        QTest::newRow("three") << SpreadNames::ThreeRune << QStringList{"mnuOverview", "mnuThrRuneChal", "mnuAction"};
        QTest::newRow("five") << SpreadNames::FiveRune
                              << QStringList{"mnuOverview", "mnuThrRuneChal", "mnuAction", "mnuSacrifice", "mnuOutcome"};
        QTest::newRow("cross") << SpreadNames::RunicCross
                               << QStringList{"mnuPast", "mnuNow", "mnuFuture", "mnuFoundation", "mnuChallenge",
                                              "mnuOutcome"};
        QTest::newRow("rectification")
            << SpreadNames::Rectification
            << QStringList{"mnuOverviewRectify", "mnuThoughts", "mnuCorrection", "mnuExpectations", "mnuKnowledge"};
    }
    // clang-format on
    void positionsMenuFollowsTheSpread() {
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        RuneMain& w = *f.window;
        const MainControls c(w);
        // Five Rune comes first so that its items are visible beforehand. A spread that merely
        // added its own items would leave mnuSacrifice showing in the Three Rune row.
        w.ChooseSpread(SpreadNames::FiveRune);
        w.ChooseSpread(caption);
        QCOMPARE(RuneMain::Shown(w.Item("mnuPositions")), !items.isEmpty());
        QCOMPARE(RuneMain::Shown(w.Item("mnuRTPositions")), !items.isEmpty());
        // With the whole menu hidden, the visibility of the single items inside it is left
        // unchecked.
        if (items.isEmpty()) return;
        QStringList visible, visibleRT;
        for (QAction* a : w.Menu("mnuPositions")->actions())
            if (a->isVisible()) visible << a->objectName();
        // Drops the two characters after "mnu", so mnuRTPast becomes mnuPast and one expected list
        // serves both menus. objectName() returns a copy, so the action itself keeps its name.
        for (QAction* a : w.Menu("mnuRTPositions")->actions())
            if (a->isVisible()) visibleRT << a->objectName().remove(3, 2);
        QCOMPARE(visible, items);
        QCOMPARE(visibleRT, items);
    }

    // clang-format off
    void hoverReadsAndHighlights_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("position");
        // One row for each position, tagged with the spread and the index, so a failure names the
        // exact image that was hovered.
        for (const auto& s : SpreadPositions())
            for (int p = 0; p < int(s.positions.size()); ++p)
                QTest::addRow("%s %d", qPrintable(s.spread), p) << s.spread << p;
    }
    // clang-format on
    void hoverReadsAndHighlights() {
        // Hovers one image of a fresh cast and checks the panel against the tables, all indexed by
        // the state of that position. A mix-up between position and state would show as the wrong
        // name, keyword, interpretation or picture.
        QFETCH(QString, caption);
        QFETCH(int, position);
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(caption);
        w.Command1_Click();
        const SpreadDefinition* s = SpreadOf(caption);
        const SpreadPosition& pos = s->positions[position];
        w.PositionImage_MouseMove(pos.image);
        const int state = w.State().runes[position];
        QCOMPARE(c.lblRuneName->text(), RuneNames[state]);
        QCOMPARE(c.lblMeaning->text(), RuneKeywords[state]);
        QCOMPARE(c.lblInterp->text(), RuneInterpretations[state]);
        QVERIFY(SamePicture(c.imgIntrp->picture(), Image1[state]));
        QVERIFY(RuneMain::Shown(c.Picture1) && RuneMain::Shown(c.imgIntrp) && RuneMain::Shown(c.lblMeaning));
        for (int p = 0; p < int(s->positions.size()); ++p) {
            if (s->positions[p].label.isEmpty()) continue;
            // Only the hovered position may carry the highlight; its neighbours must have the base
            // colour. Positions without a label were skipped above, as there is nothing to colour.
            QCOMPARE(c.Label(s->positions[p].label)->foreColor(), p == position ? s->highlight : s->base);
        }
        // The spread that shares the images keeps its labels as they were.
        if (caption == SpreadNames::Rectification)
            for (const auto& p : SpreadOf(SpreadNames::FiveRune)->positions)
                QCOMPARE(c.Label(p.label)->foreColor(), Colors::Magenta);
    }

    // Choosing a position item pins its explanation by setting hoverLock to 10. While it is
    // pinned, hovering an image changes nothing; a move over a label sets the lock to 0, and the
    // next hover reads again.
    void hoverLockAndRelease() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::ThreeRune);
        w.Command1_Click();
        w.PositionItem_Click("mnuOverview");
        QCOMPARE(int(w.State().hoverLock), 10);
        // Kept to prove that the following hover over an image leaves the pinned title in place.
        const QString title = c.lblRuneName->text();
        w.PositionImage_MouseMove("imgThrRuneAct");
        QCOMPARE(c.lblRuneName->text(), title);
        c.Label("lblThrRuneChal")->mouseMoved(0, {});
        QCOMPARE(int(w.State().hoverLock), 0);
        w.PositionImage_MouseMove("imgThrRuneAct");
        // imgThrRuneAct is the third position of the spread, hence index 2.
        QCOMPARE(c.lblRuneName->text(), RuneNames[w.State().runes[2]]);
        // Moving from the reading onto the panel hides it; the highlight stays.
        w.imgIntrp_MouseMove();
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QCOMPARE(c.Label("lblThrRuneAct")->foreColor(), Colors::White);
    }

    // The counterpart of the end of hoverLockAndRelease: there, moving onto the panel hides a
    // rune's reading, while here an instruction text and a position's explanation stay, even with
    // the lock already released.
    void panelKeepsTextsWhenPointerMovesOntoIt() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.QuickInstruction_Click("mnuInsUseTessivar");
        w.Form_MouseMove(); // the pin let go over the bare window
        w.imgIntrp_MouseMove();
        w.lblInterp_MouseMove();
        QVERIFY(RuneMain::Shown(c.Picture1));
        QVERIFY(RuneMain::Shown(c.TextBox("txtHelpUseTessivar")));
        w.PositionItem_Click("mnuNow");
        w.Form_MouseMove();
        w.imgIntrp_MouseMove();
        QVERIFY(RuneMain::Shown(c.Picture1)); // an explanation is not hidden that way
    }

    // clang-format off
    void fadeSchedule_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QColor>("full");
        // Each full colour has a single channel at 255, which lets the test work out the colours
        // between from one level. States 0, 25 and 7 stand for the three possible answers.
        QTest::newRow("upright") << 0 << "Yes" << QColor(0, 255, 0);
        QTest::newRow("reversed") << 25 << "No" << QColor(255, 0, 0);
        QTest::newRow("non-reversible") << 7 << "Draw another Rune" << QColor(0, 0, 255);
    }
    // clang-format on
    void fadeSchedule() {
        QFETCH(int, state);
        QFETCH(QString, answer);
        QFETCH(QColor, full);
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::YesNo);
        QVERIFY(CastRunes(w, {state}));
        // Left running, the timer could add ticks of its own between the calls below and shift the
        // count.
        c.TimerYesNo->stop(); // the ticks are driven by hand
        QCOMPARE(c.lblYesNo->text(), answer);
        QVERIFY(!c.Command1->isEnabled());
        for (int tick = 1; tick <= 15; ++tick) {
            w.TimerYesNo_Timer();
            QVERIFY(!RuneMain::Shown(c.lblYesNo));
        }
        // Each tick from the sixteenth brightens the answer by 17.
        const auto atLevel = [&full](int level) {
            // Puts the level into the channel that the full colour uses and leaves the others at
            // 0: for the reversed answer, level 17 gives (17, 0, 0).
            return QColor(full.red() ? level : 0, full.green() ? level : 0, full.blue() ? level : 0);
        };
        for (int tick = 16; tick <= 30; ++tick) {
            w.TimerYesNo_Timer();
            QVERIFY(RuneMain::Shown(c.lblYesNo));
            // Tick 16 gives 17 * 1 = 17 and tick 30 gives 17 * 15 = 255, the full colour exactly,
            // with no rounding or clamping needed.
            QCOMPARE(c.lblYesNo->foreColor(), atLevel(17 * (tick - 15)));
        }
        QCOMPARE(c.lblYesNo->foreColor(), full);
        // Full brightness does not end the fade: the button is still disabled after tick 30, and
        // tick 31 enables it without touching the colour.
        QVERIFY(!c.Command1->isEnabled());
        w.TimerYesNo_Timer();
        QVERIFY(c.Command1->isEnabled());
        QCOMPARE(c.lblYesNo->foreColor(), full);
        // The fade ended back at its start: the next one again waits 15 ticks and begins at 17.
        c.lblYesNo->hide();
        // The label was hidden by hand just before, so it would be seen if one of these 15 waiting
        // ticks showed it too early.
        for (int tick = 1; tick <= 15; ++tick) w.TimerYesNo_Timer();
        QVERIFY(!RuneMain::Shown(c.lblYesNo));
        w.TimerYesNo_Timer();
        QCOMPARE(c.lblYesNo->foreColor(), atLevel(17));
    }

    void refreshSpreadPictures() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::RunicCross);
        w.Command1_Click();
        // Puts the rune of the third position into the reading panel, so that the refresh has a
        // panel picture to renew besides the six on the spread.
        w.PositionImage_MouseMove("imgRcFuture");
        // A new style: new picture objects for every state.
        for (int s = 0; s < RuneStateCount; ++s) {
            QPixmap p(120, 160);
            // The fill differs from state to state, for example (0, 255, 128) for state 0 and (25,
            // 230, 128) for state 25, so a picture taken from the wrong state can be told apart.
            p.fill(QColor(s, 255 - s, 128));
            Image1[s] = p;
        }
        w.RefreshSpreadPictures();
        const auto& positions = SpreadOf(SpreadNames::RunicCross)->positions;
        for (int p = 0; p < 6; ++p)
            QVERIFY(SamePicture(c.Image(positions[p].image)->picture(), Image1[w.State().runes[p]]));
        // Index 2 is the Future position hovered before the refresh: the visible panel follows the
        // new style along with the spread.
        QVERIFY(SamePicture(c.imgIntrp->picture(), Image1[w.State().runes[2]]));
    }

    // With the panel hidden, a refresh renews the rune on the spread but leaves the panel's old
    // picture, unlike the visible panel in refreshSpreadPictures.
    void refreshUnderSingleRuneKeepsHiddenPanelPicture() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::Odin);
        w.Command1_Click();
        w.PositionImage_MouseMove("imgRune1");
        w.HideReadingPanel();
        // The cache key identifies a pixmap's content, so an equal key afterwards means that the
        // picture was not replaced.
        const qint64 before = c.imgIntrp->picture().cacheKey();
        Image1[w.State().runes[0]] = QPixmap(10, 10);
        w.RefreshSpreadPictures();
        QCOMPARE(c.imgIntrp->picture().cacheKey(), before);
        QVERIFY(SamePicture(c.imgRune1->picture(), Image1[w.State().runes[0]]));
    }

    // Under this caption imgRune1 keeps its picture through a refresh, although the table entry
    // for its state has been replaced.
    void refreshUnderNoSpreadChangesNothing() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.SetCaption("Tessivar");
        w.Command1_Click();
        const qint64 before = c.imgRune1->picture().cacheKey();
        Image1[w.State().runes[0]] = QPixmap(10, 10);
        w.RefreshSpreadPictures();
        QCOMPARE(c.imgRune1->picture().cacheKey(), before);
    }

    // Each item marks the labels of its position, in each spread that has it.
    // clang-format off
    void positionItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("marks"); // label:colour
        // Written in lower case with a leading #, the form QColor::name() returns, because the
        // test compares the colours as strings.
        const QString white = "#ffffff", yellow = "#ffff00", red = "#ff0000";
        QTest::newRow("mnuOverview") << "mnuOverview" << QStringList{"lblThrRuneOvr:" + white, "lbl5RuneOvr:" + yellow};
        QTest::newRow("mnuThrRuneChal") << "mnuThrRuneChal" << QStringList{"lblThrRuneChal:" + white, "lbl5RuneChal:" + yellow};
        QTest::newRow("mnuAction") << "mnuAction" << QStringList{"lblThrRuneAct:" + white, "lbl5RuneAct:" + yellow};
        QTest::newRow("mnuSacrifice") << "mnuSacrifice" << QStringList{"lbl5RuneSac:" + yellow};
        QTest::newRow("mnuPast") << "mnuPast" << QStringList{"lblRcPast:" + red};
        QTest::newRow("mnuNow") << "mnuNow" << QStringList{"lblRcNow:" + red};
        QTest::newRow("mnuFuture") << "mnuFuture" << QStringList{"lblRcFuture:" + red};
        QTest::newRow("mnuFoundation") << "mnuFoundation" << QStringList{"lblRcFound:" + red};
        QTest::newRow("mnuChallenge") << "mnuChallenge" << QStringList{"lblRcChal:" + red};
        // An item shared by spreads marks a label in each of them, in that spread's own colour:
        // here red in the Runic Cross and yellow in the Five Rune spread.
        QTest::newRow("mnuOutcome") << "mnuOutcome" << QStringList{"lblRcOut:" + red, "lbl5RuneOut:" + yellow};
        QTest::newRow("mnuBirthChild") << "mnuBirthChild" << QStringList{"lblThrLfBirth:" + red};
        QTest::newRow("mnuPresent") << "mnuPresent" << QStringList{"lblThrLfPresent:" + red};
        QTest::newRow("mnuFutLf") << "mnuFutLf" << QStringList{"lblThrLfFutLf:" + red};
        QTest::newRow("mnuPastInc") << "mnuPastInc" << QStringList{"lblThrLfPastInc:" + red};
        QTest::newRow("mnuFutInc") << "mnuFutInc" << QStringList{"lblThrLfFutInc:" + red};
        QTest::newRow("mnuOverviewRectify") << "mnuOverviewRectify" << QStringList{"lblRectify1:" + red};
        QTest::newRow("mnuThoughts") << "mnuThoughts" << QStringList{"lblRectify2:" + red};
        QTest::newRow("mnuCorrection") << "mnuCorrection" << QStringList{"lblRectify3:" + red};
        QTest::newRow("mnuExpectations") << "mnuExpectations" << QStringList{"lblRectify4:" + red};
        QTest::newRow("mnuKnowledge") << "mnuKnowledge" << QStringList{"lblRectify5:" + red};
    }
    // clang-format on
    void positionItems() {
        // No spread is chosen and nothing is cast before the click: an explanation and its label
        // colours do not depend on what is on display.
        QFETCH(QString, item);
        RuneMain& w = *f.window;
        const MainControls c(w);
        const PositionItem* p = PositionItemNamed(item);
        w.PositionItem_Click(item);
        QCOMPARE(int(w.State().hoverLock), 10);
        QCOMPARE(c.lblRuneName->text(), p->title);
        // The label's text is turned back into the stored form before comparing, since the table's
        // explanation is held in that form.
        QCOMPARE(ToStoredText(c.lblInterp->text()), p->explanation);
        QVERIFY(RuneMain::Shown(c.Picture1) && !RuneMain::Shown(c.imgIntrp) &&
                !RuneMain::Shown(c.lblMeaning));
        QFETCH(QStringList, marks);
        // The marked labels carry their colour; every other label its spread's base colour.
        for (const SpreadDefinition* spread : LabelledSpreads())
            for (const SpreadPosition& position : spread->positions) {
                // Starts from the base colour, so a label that no mark names must be unmarked.
                // This catches an item that colours too much as well as one that colours too
                // little.
                QString want = spread->base.name();
                // A mark such as "lblRcOut:#ff0000" splits at the colon into the label, section 0,
                // and the colour, section 1.
                for (const QString& mark : marks)
                    if (mark.section(QLatin1Char(':'), 0, 0) == position.label)
                        want = mark.section(QLatin1Char(':'), 1);
                QCOMPARE(c.Label(position.label)->foreColor().name(), want);
            }
    }

    // The lengths are those of the stored texts, so one character lost or added in either table
    // entry makes this fail.
    void describedExplanationsHaveTheirLengths() {
        QCOMPARE(PositionItemNamed("mnuPast")->explanation.size(), 316);
        QCOMPARE(PositionItemNamed("mnuPastInc")->explanation.size(), 314);
    }

    // clang-format off
    void quickInstructions_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("heading");
        // The heading must match the box's first line of text letter for letter, and it may differ
        // from the spread's caption.
        QTest::newRow("odin") << "mnuInsOdin" << "txtHelpOdin" << "Odins Rune";
        QTest::newRow("three") << "mnuInsThrRune" << "txtHelpThrRune" << "Three Rune Spread";
        QTest::newRow("five") << "mnuInsFiveRune" << "txtHelpFiveRune" << "Five Rune Spread";
        QTest::newRow("cross") << "mnuInsRuneCross" << "txtHelpRuneCross" << "Runic Cross";
        QTest::newRow("life") << "mnuInsThrLife" << "txtHelpThrLife" << "Three Life Spread";
        QTest::newRow("rect") << "mnuInsRectification" << "txtHelpRectification" << "Rectification Spread";
        QTest::newRow("yesno") << "mnuInsYesNo" << "txtHelpYesNo" << "Yes or No Spread";
        QTest::newRow("use") << "mnuInsUseTessivar" << "txtHelpUseTessivar" << "Using Tessivar";
        QTest::newRow("history") << "mnuRuneHistory" << "txtRuneHistory" << "History of Runes";
    }
    // clang-format on
    void quickInstructions() {
        // Follows one instruction box through its life: absent, made by the first choice, hidden
        // by a hover, then shown again by the second choice as the same control.
        QFETCH(QString, item);
        QFETCH(QString, box);
        QFETCH(QString, heading);
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::ThreeRune);
        w.Command1_Click();
        // The box is made when its item is first chosen.
        QVERIFY(!c.TextBox(box));
        w.QuickInstruction_Click(item);
        TextBoxControl* t = c.TextBox(box);
        QVERIFY(t);
        QVERIFY(t->text().startsWith("\r\n" + heading + "\r\n\r\n"));
        // Moves the cursor away from the start, so that position 0 after the second choice proves
        // that the box was rewound.
        t->moveCursor(QTextCursor::End);
        // The first choice pinned the box. Without this release the hover on the next line would
        // be ignored and the box would stay visible.
        w.Form_MouseMove();
        w.PositionImage_MouseMove("imgThrRuneOvr");
        QVERIFY(!RuneMain::Shown(t));
        w.QuickInstruction_Click(item);
        QCOMPARE(int(w.State().hoverLock), 10);
        QCOMPARE(t->textCursor().position(), 0);
        int shownBoxes = 0;
        // Shown gives a bool that adds 0 or 1, so the sum is the number of boxes visible at once.
        for (auto* b : c.TextBoxes()) shownBoxes += RuneMain::Shown(b);
        QCOMPARE(shownBoxes, 1);
        QVERIFY(RuneMain::Shown(t) && RuneMain::Shown(c.Picture1) && !RuneMain::Shown(c.imgIntrp));
        // The hover had given this label the highlight colour; choosing the instruction again took
        // it back to red. The cast itself stays visible beside the text.
        QCOMPARE(c.Label("lblThrRuneOvr")->foreColor(), Colors::Red);
        QVERIFY(RuneMain::Shown(c.Image("imgThrRuneOvr")));
    }

    // A backup must bring back both the runes and the display, and it keeps the spread menu
    // disabled from BackupSpread until RestoreSpread.
    void restoreRunicCross() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::RunicCross);
        QVERIFY(CastRunes(w, {3, 14, 25, 6, 17, 28}));
        const auto cast = w.State().runes;
        w.BackupSpread();
        QVERIFY(!w.Item("mnuSpread")->isEnabled());
        // Another spread in the positions, and the display emptied with the spread still
        // counting as shown, as while the rune viewer borrows it.
        QVERIFY(CastRunes(w, {7, 8, 9, 10, 11, 12}));
        // Hides the controls directly, without going through the window's own handlers, so
        // State().shown is not reset and RestoreSpread still sees a spread to show.
        for (const QString& name : Expected(SpreadNames::RunicCross)) Child<QWidget>(w, name)->hide();
        w.RestoreSpread();
        for (int p = 0; p < 6; ++p) QCOMPARE(w.State().runes[p], cast[p]);
        QCOMPARE(ShownSpreadControls(w), Expected(SpreadNames::RunicCross));
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QVERIFY(w.Item("mnuSpread")->isEnabled());
    }

    // The backup is taken while the cast has the button disabled, yet after the restore it is
    // enabled and the fade runs again. The button's state is therefore not something the backup
    // brings back.
    void restoreYesNoFadesAgainWithButtonEnabled() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::YesNo);
        QVERIFY(CastRunes(w, {25}));
        c.TimerYesNo->stop(); // the cast's own fade, before its first tick
        w.BackupSpread();
        c.Command1->setEnabled(false);
        w.RestoreSpread();
        QVERIFY(c.TimerYesNo->isActive());
        QVERIFY(c.Command1->isEnabled());
        // State 25 is a reversed rune, so the restored answer reads No.
        QCOMPARE(c.lblYesNo->text(), QStringLiteral("No"));
        c.TimerYesNo->stop();
    }

    // The backup returns the rune even when the spread was emptied in between, but the display
    // stays empty: no control appears and no fade starts.
    void restoreWithNothingShownClears() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::YesNo);
        QVERIFY(CastRunes(w, {3}));
        w.BackupSpread();
        // Choosing the spread again empties it: nothing shown, every rune 0.
        w.ChooseSpread(SpreadNames::YesNo);
        QCOMPARE(int(w.State().runes[0]), 0);
        w.RestoreSpread();
        QCOMPARE(int(w.State().runes[0]), 3);
        QVERIFY(!c.TimerYesNo->isActive());
        QVERIFY(ShownSpreadControls(w).isEmpty());
    }

    // Six values are cast although the spread has three positions, to see how far the restore
    // reaches: index 2 returns to its saved 3, while index 3 keeps the 10 of the second cast.
    void restoreThreeRuneTouchesOnlyItsElements() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::ThreeRune);
        QVERIFY(CastRunes(w, {1, 2, 3, 4, 5, 6}));
        w.BackupSpread();
        QVERIFY(CastRunes(w, {7, 8, 9, 10, 11, 12}));
        w.RestoreSpread();
        QCOMPARE(int(w.State().runes[2]), 3);
        QCOMPARE(int(w.State().runes[3]), 10);
    }

    // A state beyond the tables is kept as loaded, but neither its picture nor its texts are
    // looked up, so those of the rune before it remain.
    void stateOutsideTheTableKeepsPictureAndTexts() {
        RuneMain& w = *f.window;
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::Odin);
        w.Command1_Click();
        w.PositionImage_MouseMove("imgRune1");
        const QString name = c.lblRuneName->text();
        const qint64 picture = c.imgRune1->picture().cacheKey();
        // A damaged file holds a value that is no rune.
        QVERIFY(f.load(SpreadNames::Odin, {99}, QStringLiteral("damaged")));
        QCOMPARE(int(w.State().runes[0]), 99);
        w.Form_MouseMove();
        // Rules out the pin as the reason for the unchanged name: the hover that follows is really
        // handled and meets the value 99.
        QCOMPARE(int(w.State().hoverLock), 0);
        w.PositionImage_MouseMove("imgRune1");
        QCOMPARE(c.lblRuneName->text(), name);
        QCOMPARE(c.imgRune1->picture().cacheKey(), picture);
    }
};

// Supplies main() with an application object and runs the private slots, pairing each test with
// the function of the same name ending in _data.
QTEST_MAIN(TestReading)
#include "test_reading.moc"
