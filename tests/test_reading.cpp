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

QStringList Expected(const QString& caption) {
    QStringList names;
    if (const SpreadDefinition* s = SpreadOf(caption))
        for (const auto& p : s->positions) {
            names << p.image;
            if (!p.label.isEmpty()) names << p.label;
        }
    if (caption == SpreadNames::Initial) names << "imgRune1";
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace

class TestReading : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    SequenceRandom fixed{{0.37, 0.81, 0.12, 0.55, 0.93, 0.02, 0.66}};

private slots:
    void init() {
        f.make();
        SetCastRandomSource(&fixed);
    }
    void cleanup() { SetCastRandomSource(nullptr); }

    // clang-format off
    void castShowsExactlyTheSpread_data() {
        QTest::addColumn<QString>("caption");
        for (const QString& s : AllSpreadNames()) QTest::newRow(qPrintable(s)) << s;
        QTest::newRow("Tessivar") << SpreadNames::Initial;
        QTest::newRow("no spread") << QStringLiteral("My own reading");
    }
    // clang-format on
    void castShowsExactlyTheSpread() {
        QFETCH(QString, caption);
        RuneMain& w = *f.window;
        w.SetCaption(caption);
        w.Command1_Click();
        QCOMPARE(int(w.State().shown), 1);
        QCOMPARE(int(w.State().hoverLock), 0);
        QCOMPARE(ShownSpreadControls(w), Expected(caption));
        QVERIFY(!RuneMain::Shown(w.Picture1));
        // Every shown rune is the very picture of its state.
        if (const SpreadDefinition* s = SpreadOf(caption))
            for (int p = 0; p < int(s->positions.size()); ++p)
                QVERIFY(SamePicture(w.Image(s->positions[p].image)->picture(), Image1[w.State().runes[p]]));
        QCOMPARE(w.Command1->isEnabled(), caption != SpreadNames::YesNo);
    }

    void choosingASpreadEmptiesIt() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::RunicCross);
        w.Command1_Click();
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
        QTest::newRow("odin") << SpreadNames::Odin << QStringList();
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
        w.ChooseSpread(SpreadNames::FiveRune);
        w.ChooseSpread(caption);
        QCOMPARE(RuneMain::Shown(w.Item("mnuPositions")), !items.isEmpty());
        QCOMPARE(RuneMain::Shown(w.Item("mnuRTPositions")), !items.isEmpty());
        if (items.isEmpty()) return;
        QStringList visible, visibleRT;
        for (QAction* a : w.Menu("mnuPositions")->actions())
            if (a->isVisible()) visible << a->objectName();
        for (QAction* a : w.Menu("mnuRTPositions")->actions())
            if (a->isVisible()) visibleRT << a->objectName().remove(3, 2);
        QCOMPARE(visible, items);
        QCOMPARE(visibleRT, items);
    }

    // clang-format off
    void hoverReadsAndHighlights_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("position");
        for (const auto& s : SpreadPositions())
            for (int p = 0; p < int(s.positions.size()); ++p)
                QTest::addRow("%s %d", qPrintable(s.spread), p) << s.spread << p;
    }
    // clang-format on
    void hoverReadsAndHighlights() {
        QFETCH(QString, caption);
        QFETCH(int, position);
        RuneMain& w = *f.window;
        w.ChooseSpread(caption);
        w.Command1_Click();
        const SpreadDefinition* s = SpreadOf(caption);
        const SpreadPosition& pos = s->positions[position];
        w.PositionImage_MouseMove(pos.image);
        const int state = w.State().runes[position];
        QCOMPARE(w.lblRuneName->text(), RuneNames[state]);
        QCOMPARE(w.lblMeaning->text(), RuneKeywords[state]);
        QCOMPARE(w.lblInterp->text(), RuneInterpretations[state]);
        QVERIFY(SamePicture(w.imgIntrp->picture(), Image1[state]));
        QVERIFY(RuneMain::Shown(w.Picture1) && RuneMain::Shown(w.imgIntrp) && RuneMain::Shown(w.lblMeaning));
        for (int p = 0; p < int(s->positions.size()); ++p) {
            if (s->positions[p].label.isEmpty()) continue;
            QCOMPARE(w.Label(s->positions[p].label)->foreColor(), p == position ? s->highlight : s->base);
        }
        // The spread that shares the images keeps its labels as they were.
        if (caption == SpreadNames::Rectification)
            for (const auto& p : SpreadOf(SpreadNames::FiveRune)->positions)
                QCOMPARE(w.Label(p.label)->foreColor(), Colors::Magenta);
    }

    void hoverLockAndRelease() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::ThreeRune);
        w.Command1_Click();
        w.PositionItem_Click("mnuOverview");
        QCOMPARE(int(w.State().hoverLock), 10);
        const QString title = w.lblRuneName->text();
        w.PositionImage_MouseMove("imgThrRuneAct");
        QCOMPARE(w.lblRuneName->text(), title);
        w.Label("lblThrRuneChal")->mouseMoved(0, {});
        QCOMPARE(int(w.State().hoverLock), 0);
        w.PositionImage_MouseMove("imgThrRuneAct");
        QCOMPARE(w.lblRuneName->text(), RuneNames[w.State().runes[2]]);
        // Moving from the reading onto the panel hides it; the highlight stays.
        w.imgIntrp_MouseMove();
        QVERIFY(!RuneMain::Shown(w.Picture1));
        QCOMPARE(w.Label("lblThrRuneAct")->foreColor(), Colors::White);
    }

    void panelKeepsTextsWhenPointerMovesOntoIt() {
        RuneMain& w = *f.window;
        w.QuickInstruction_Click("mnuInsUseTessivar");
        w.State().hoverLock = 0;
        w.imgIntrp_MouseMove();
        w.lblInterp_MouseMove();
        QVERIFY(RuneMain::Shown(w.Picture1));
        QVERIFY(RuneMain::Shown(w.TextBox("txtHelpUseTessivar")));
        w.PositionItem_Click("mnuNow");
        w.State().hoverLock = 0;
        w.imgIntrp_MouseMove();
        QVERIFY(RuneMain::Shown(w.Picture1)); // an explanation is not hidden that way
    }

    // clang-format off
    void fadeSchedule_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QColor>("full");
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
        w.ChooseSpread(SpreadNames::YesNo);
        w.State().runes[0] = RuneState(state);
        w.DisplaySpread();
        w.TimerYesNo->stop(); // the ticks are driven by hand
        QCOMPARE(w.lblYesNo->text(), answer);
        QVERIFY(!w.Command1->isEnabled());
        for (int tick = 1; tick <= 15; ++tick) {
            w.TimerYesNo_Timer();
            QVERIFY(!RuneMain::Shown(w.lblYesNo));
        }
        w.TimerYesNo_Timer();
        QVERIFY(RuneMain::Shown(w.lblYesNo));
        QCOMPARE(w.FadeLevel, 17);
        for (int tick = 17; tick <= 30; ++tick) w.TimerYesNo_Timer();
        QCOMPARE(w.lblYesNo->foreColor(), full);
        QVERIFY(!w.Command1->isEnabled());
        w.TimerYesNo_Timer();
        QVERIFY(w.Command1->isEnabled());
        QCOMPARE(w.FadeTicks, 0);
        QCOMPARE(w.FadeLevel, 0);
    }

    void refreshSpreadPictures() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::RunicCross);
        w.Command1_Click();
        w.PositionImage_MouseMove("imgRcFuture");
        // A new style: new picture objects for every state.
        for (int s = 0; s < RuneStateCount; ++s) {
            QPixmap p(120, 160);
            p.fill(QColor(s, 255 - s, 128));
            Image1[s] = p;
        }
        w.RefreshSpreadPictures();
        const auto& positions = SpreadOf(SpreadNames::RunicCross)->positions;
        for (int p = 0; p < 6; ++p)
            QVERIFY(SamePicture(w.Image(positions[p].image)->picture(), Image1[w.State().runes[p]]));
        QVERIFY(SamePicture(w.imgIntrp->picture(), Image1[w.State().runes[2]]));
    }

    void refreshUnderSingleRuneKeepsHiddenPanelPicture() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::Odin);
        w.Command1_Click();
        w.PositionImage_MouseMove("imgRune1");
        w.HideReadingPanel();
        const qint64 before = w.imgIntrp->picture().cacheKey();
        Image1[w.State().runes[0]] = QPixmap(10, 10);
        w.RefreshSpreadPictures();
        QCOMPARE(w.imgIntrp->picture().cacheKey(), before);
        QVERIFY(SamePicture(w.imgRune1->picture(), Image1[w.State().runes[0]]));
    }

    void refreshUnderNoSpreadChangesNothing() {
        RuneMain& w = *f.window;
        w.SetCaption("Tessivar");
        w.Command1_Click();
        const qint64 before = w.imgRune1->picture().cacheKey();
        Image1[w.State().runes[0]] = QPixmap(10, 10);
        w.RefreshSpreadPictures();
        QCOMPARE(w.imgRune1->picture().cacheKey(), before);
    }

    // Each item marks the labels of its position, in each spread that has it.
    // clang-format off
    void positionItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("marks"); // label:colour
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
        QFETCH(QString, item);
        RuneMain& w = *f.window;
        const PositionItem* p = PositionItemNamed(item);
        w.PositionItem_Click(item);
        QCOMPARE(int(w.State().hoverLock), 10);
        QCOMPARE(w.lblRuneName->text(), p->title);
        QCOMPARE(ToStoredText(w.lblInterp->text()), p->explanation);
        QVERIFY(RuneMain::Shown(w.Picture1) && !RuneMain::Shown(w.imgIntrp) &&
                !RuneMain::Shown(w.lblMeaning));
        QFETCH(QStringList, marks);
        // The marked labels carry their colour; every other label its spread's base colour.
        for (const SpreadDefinition* spread : LabelledSpreads())
            for (const SpreadPosition& position : spread->positions) {
                QString want = spread->base.name();
                for (const QString& mark : marks)
                    if (mark.section(QLatin1Char(':'), 0, 0) == position.label)
                        want = mark.section(QLatin1Char(':'), 1);
                QCOMPARE(w.Label(position.label)->foreColor().name(), want);
            }
    }

    void describedExplanationsHaveTheirLengths() {
        QCOMPARE(PositionItemNamed("mnuPast")->explanation.size(), 316);
        QCOMPARE(PositionItemNamed("mnuPastInc")->explanation.size(), 314);
    }

    // clang-format off
    void quickInstructions_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("heading");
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
        QFETCH(QString, item);
        QFETCH(QString, box);
        QFETCH(QString, heading);
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::ThreeRune);
        w.Command1_Click();
        w.PositionImage_MouseMove("imgThrRuneOvr");
        TextBoxControl* t = w.TextBox(box);
        QVERIFY(t->text().startsWith("\r\n" + heading + "\r\n\r\n"));
        t->moveCursor(QTextCursor::End);
        w.QuickInstruction_Click(item);
        QCOMPARE(int(w.State().hoverLock), 10);
        QCOMPARE(t->textCursor().position(), 0);
        int shownBoxes = 0;
        for (auto* b : w.HelpTexts()) shownBoxes += RuneMain::Shown(b);
        QCOMPARE(shownBoxes, 1);
        QVERIFY(RuneMain::Shown(t) && RuneMain::Shown(w.Picture1) && !RuneMain::Shown(w.imgIntrp));
        QCOMPARE(w.Label("lblThrRuneOvr")->foreColor(), Colors::Red);
        QVERIFY(RuneMain::Shown(w.Image("imgThrRuneOvr")));
    }

    void restoreRunicCross() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::RunicCross);
        w.Command1_Click();
        const auto cast = w.State().runes;
        w.BackupSpread();
        QVERIFY(!w.Item("mnuSpread")->isEnabled());
        w.ClearSpreadDisplay();
        w.State().shown = 1;
        w.State().runes[0] = 24;
        w.RestoreSpread();
        for (int p = 0; p < 6; ++p) QCOMPARE(w.State().runes[p], cast[p]);
        QCOMPARE(ShownSpreadControls(w), Expected(SpreadNames::RunicCross));
        QVERIFY(!RuneMain::Shown(w.Picture1));
        QVERIFY(w.Item("mnuSpread")->isEnabled());
    }

    void restoreYesNoFadesAgainWithButtonEnabled() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::YesNo);
        w.State().runes[0] = 25;
        w.State().shown = 1;
        w.BackupSpread();
        w.Command1->setEnabled(false);
        w.RestoreSpread();
        QVERIFY(w.TimerYesNo->isActive());
        QVERIFY(w.Command1->isEnabled());
        QCOMPARE(w.lblYesNo->text(), QStringLiteral("No"));
        w.TimerYesNo->stop();
    }

    void restoreWithNothingShownClears() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::YesNo);
        w.State().saved[0] = 3;
        w.State().shown = 0;
        w.RestoreSpread();
        QCOMPARE(int(w.State().runes[0]), 3);
        QVERIFY(!w.TimerYesNo->isActive());
        QVERIFY(ShownSpreadControls(w).isEmpty());
    }

    void restoreThreeRuneTouchesOnlyItsElements() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::ThreeRune);
        w.State().saved = {1, 2, 3, 4, 5, 6};
        w.State().runes.fill(9);
        w.State().shown = 1;
        w.RestoreSpread();
        QCOMPARE(int(w.State().runes[2]), 3);
        QCOMPARE(int(w.State().runes[3]), 9);
    }

    void stateOutsideTheTableKeepsPictureAndTexts() {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::Odin);
        w.Command1_Click();
        w.PositionImage_MouseMove("imgRune1");
        const QString name = w.lblRuneName->text();
        const qint64 picture = w.imgRune1->picture().cacheKey();
        w.State().runes[0] = 99;
        w.DisplaySpread();
        w.State().hoverLock = 0;
        w.PositionImage_MouseMove("imgRune1");
        QCOMPARE(w.lblRuneName->text(), name);
        QCOMPARE(w.imgRune1->picture().cacheKey(), picture);
    }
};

QTEST_MAIN(TestReading)
#include "test_reading.moc"
