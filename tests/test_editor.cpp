// The spread editor driven as a user would, with the main window it composes on.
#include "catalogue/cast.h"
#include "editor/spreadeditor.h"
#include "mainwindow_fixture.h"
#include "test_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// boxText() of a filled box is this line end followed by the entry's name, so expected values are
// written CrLf + name. An empty box has an empty text, without the line end.
const QString CrLf = QStringLiteral("\r\n");

// The match is exact, so "Algiz" does not also find "Algiz (Reversed)". An entry that is not in
// the list gives -1, the same number ListIndex() has when nothing is selected.
int RowOf(const SpreadEditor& ed, const QString& text) {
    const auto found = ed.List1->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? -1 : ed.List1->row(found.first());
}

// Picks an entry for the selected box, as a click on the entry does.
void Pick(SpreadEditor& ed, const QString& text) {
    const int row = RowOf(ed, text);
    // Setting the row that is already current would be no change of row, so it is cleared first.
    // That lets a test pick the same entry for several boxes one after another, as
    // okRefusedUntilComplete does with "Raido".
    if (ed.ListIndex() == row) ed.SetListIndex(-1);
    ed.SetListIndex(row);
}

// Box_Click toggles: on a box that is already selected it would deselect it, and the pick would
// then go nowhere. Hence the check before the click. The box is still selected afterwards.
void Choose(SpreadEditor& ed, int tab, int box, const QString& text) {
    ed.SetTab(tab);
    if (!ed.IsSelected(tab, box)) ed.Box_Click(tab, box);
    Pick(ed, text);
}

// Gives the indices in rising order, so a test compares the whole selection at once: QList<int>{4}
// says both that box 4 is selected and that no other box of the tab is.
QList<int> SelectedBoxes(const SpreadEditor& ed, int tab) {
    QList<int> selected;
    for (int k = 0; k < ed.BoxCount(tab); ++k)
        if (ed.IsSelected(tab, k)) selected << k;
    return selected;
}

// True only if the image is visible and holds the very picture Image1 has for that state; a hidden
// image with the right picture does not count. state is a rune state, not a row of the list.
bool ShowsPicture(RuneMain& m, const QString& image, int state) {
    ImageControl* img = MainControls(m).Image(image);
    return RuneMain::Shown(img) && SamePicture(img->picture(), Image1[state]);
}

// The move is sent straight to the widget and handled before sendEvent returns, so the caller can
// check its effect on the next line. The real pointer stays where it is, and the editor need not
// be on screen.
void SendMouseMove(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

// Each test opens the editor through Edit and works on it inside a body lambda, while the main
// window m stays there to be checked alongside. A pick has to show up in several places at once:
// the box text, the record in EditedSpreads, the main window's State().runes, and its images and
// labels. closed and result tell how the editor ended. Functions ending in _data fill the rows
// that the test of the same name fetches, and Qt Test runs that test once for each row.
class TestEditor : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // Points at the window the fixture made for the current test. init sets it again before each
    // test function and each data row, so it must not be kept from one test to the next.
    RuneMain* m = nullptr;
    // Set by the editor's finished signal and reset by each Edit, so it speaks of the latest
    // opening only.
    bool closed = false;
    // Starts at -1, which is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so an editor
    // that never finished cannot pass for a cancelled one.
    int result = -1;

    // Opens the editor from the Spread menu; body acts on it and ends it by OK or Cancel.
    void Edit(const std::function<void(SpreadEditor&)>& body, bool show = false) {
        closed = false;
        result = -1;
        // Runs body where the program would otherwise wait in the dialog's own event loop. The
        // lambda holds a copy of body because Edit does not take it out of the seam again when it
        // returns.
        Seams().runModal = [this, body, show](QDialog* d) {
            auto* ed = qobject_cast<SpreadEditor*>(d);
            // Connected before body runs, because body itself is what ends the editor; a later
            // connection would miss the signal.
            connect(ed, &QDialog::finished, this, [this](int r) {
                closed = true;
                result = r;
            });
            // Needed only by tests that look at real visibility, window activation, item positions
            // or painted pixels. If the window is not exposed in time there is just a warning, and
            // the checks in body decide.
            if (show) {
                ed->show();
                ed->activateWindow();
                if (!QTest::qWaitForWindowExposed(ed)) qWarning("editor not exposed");
            }
            // A failing QVERIFY or QCOMPARE inside body returns from body alone. The editor's
            // result is still handed back and the rest of the test function still runs, so one
            // failure can bring others after it.
            body(*ed);
            return ed->result();
        };
        // The tests read closed, result and the main window right after Edit, so they count on
        // this handler coming back only when runModal has returned and the spread has been taken
        // over or restored.
        m->mnuSpreadEditor_Click();
    }

private slots:
    void init() {
        m = &f.make();
        // Cleared after the window is made, so that a test counting messages sees just those its
        // own steps bring up.
        f.messages.clear();
    }

    // The rune list both windows offer, entry by entry: text, place and item data.
    // clang-format off
    void runeListFromTheCatalogue_data() {
        // index is the place in the sorted list, state the rune's number in the catalogue. The 41
        // rows use the states 0 to 40 once each: 0 to 24 upright, 25 to 40 reversed. Nine runes
        // have no reversed entry, so a reversed state cannot be worked out from the upright one by
        // adding a fixed number. Index and state agree only for the rows 2, 10, 27 and 29; the
        // other rows show up code that takes one for the other.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("0") << 0 << "Algiz" << 9;
        QTest::newRow("1") << 1 << "Algiz (Reversed)" << 31;
        QTest::newRow("2") << 2 << "Ansuz" << 2;
        QTest::newRow("3") << 3 << "Ansuz (Reversed)" << 26;
        QTest::newRow("4") << 4 << "Berkana" << 15;
        QTest::newRow("5") << 5 << "Berkana (Reversed)" << 36;
        QTest::newRow("6") << 6 << "Dagaz" << 21;
        QTest::newRow("7") << 7 << "Ehwaz" << 16;
        QTest::newRow("8") << 8 << "Ehwaz (Reversed)" << 37;
        QTest::newRow("9") << 9 << "Eihwaz" << 8;
        QTest::newRow("10") << 10 << "Fehu" << 10;
        QTest::newRow("11") << 11 << "Fehu (Reversed)" << 32;
        QTest::newRow("12") << 12 << "Gebo" << 1;
        QTest::newRow("13") << 13 << "Hagalaz" << 18;
        QTest::newRow("14") << 14 << "Inguz" << 7;
        QTest::newRow("15") << 15 << "Isa" << 22;
        QTest::newRow("16") << 16 << "Jera" << 12;
        QTest::newRow("17") << 17 << "Kano" << 13;
        QTest::newRow("18") << 18 << "Kano (Reversed)" << 34;
        QTest::newRow("19") << 19 << "Laguz" << 17;
        QTest::newRow("20") << 20 << "Laguz (Reversed)" << 38;
        QTest::newRow("21") << 21 << "Mannaz" << 0;
        QTest::newRow("22") << 22 << "Mannaz (Reversed)" << 25;
        QTest::newRow("23") << 23 << "Nauthiz" << 6;
        QTest::newRow("24") << 24 << "Nauthiz (Reversed)" << 30;
        QTest::newRow("25") << 25 << "Odin" << 24;
        QTest::newRow("26") << 26 << "Othila" << 3;
        QTest::newRow("27") << 27 << "Othila (Reversed)" << 27;
        QTest::newRow("28") << 28 << "Perth" << 5;
        QTest::newRow("29") << 29 << "Perth (Reversed)" << 29;
        QTest::newRow("30") << 30 << "Raido" << 19;
        QTest::newRow("31") << 31 << "Raido (Reversed)" << 39;
        QTest::newRow("32") << 32 << "Sowelu" << 23;
        QTest::newRow("33") << 33 << "Teiwaz" << 14;
        QTest::newRow("34") << 34 << "Teiwaz (Reversed)" << 35;
        QTest::newRow("35") << 35 << "Thurisaz" << 20;
        QTest::newRow("36") << 36 << "Thurisaz (Reversed)" << 40;
        QTest::newRow("37") << 37 << "Uruz" << 4;
        QTest::newRow("38") << 38 << "Uruz (Reversed)" << 28;
        QTest::newRow("39") << 39 << "Wunjo" << 11;
        QTest::newRow("40") << 40 << "Wunjo (Reversed)" << 33;
    }
    // clang-format on
    void runeListFromTheCatalogue() {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, state);
        const RuneListEntry& entry = SortedRuneList()[index];
        QCOMPARE(entry.text, text);
        QCOMPARE(int(entry.state), state);
        // A box text leads back to exactly the entry that was picked.
        QCOMPARE(EntryEndingBoxText(CrLf + text), index);
    }

    // A spread is cast first so that opening the editor has something to put away: the caption,
    // the shown flag and the runes must all change, while the name and flag from before are kept
    // for Cancel.
    void openingAndDesign() {
        m->ChooseSpread(SpreadNames::ThreeRune);
        m->Command1_Click();
        Edit([this](SpreadEditor& ed) {
            QCOMPARE(ed.objectName(), QStringLiteral("SpreadEditor"));
            QCOMPARE(ed.windowTitle(), QStringLiteral("Spread Editor"));
            // Without a close button the user leaves by OK, Cancel or Escape, each of which has
            // its own test below.
            QVERIFY(!(ed.windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(ed.size(), QSize(TwipsToPixels(5910), TwipsToPixels(6735)));
            // Left(), Width() and the screen sizes are in twips, so the gap to the right screen
            // edge is 180 twips, not pixels. The vertical place is halved in twips and only then
            // turned into pixels; the other order could round differently.
            QCOMPARE(ed.Left(), RuneMain::ScreenWidth() - ed.Width() - 180);
            QCOMPARE(ed.frameGeometry().y(), TwipsToPixels((RuneMain::ScreenHeight() - ed.Height()) / 2));
            QCOMPARE(ed.List1->count(), RuneListCount);
            for (int i = 0; i < RuneListCount; ++i) {
                QCOMPARE(ed.List1->item(i)->text(), SortedRuneList()[i].text);
                // The item data is the rune state, not the row: row 0, "Algiz", carries 9.
                QCOMPARE(ed.ItemData(i), int(SortedRuneList()[i].state));
            }
            QCOMPARE(ed.ListIndex(), -1);
            QCOMPARE(ed.Command3->text(), QStringLiteral("Reset "));
            // In a QDialog, Enter presses a default or auto-default button even when the focus is
            // elsewhere. Enter in the rune list is meant to go back to the tab control, so none of
            // the three may be either.
            for (auto* b : {ed.Command1, ed.Command2, ed.Command3})
                QVERIFY(!b->isDefault() && !b->autoDefault());
            QCOMPARE(ed.Tab(), 0);
            QCOMPARE(ed.SSTab1->tabButton(4)->text(), QStringLiteral("Three &Life"));
            QVERIFY(ed.findChild<EditorBox*>("RuneCross_5"));
            QCOMPARE(ed.Box(0, 0)->objectName(), QStringLiteral("lblOdinEdit"));
            QCOMPARE(ed.Box(2, 3)->twips(), (TwipsRect{585, 4110, 915, 840}));
            QCOMPARE(ed.Box(0, 0)->backColor(), Colors::Blue);
            QVERIFY(ed.Box(0, 0)->boxText().isEmpty());
            // The main window while the editor is open.
            QCOMPARE(m->Caption(), SpreadNames::Odin);
            // The flag drops to 0 while the editor composes on the main window; the 1 it had
            // before is held in SpreadShownBeforeEdit, next to the spread's name.
            QCOMPARE(m->State().shown, std::int16_t(0));
            QCOMPARE(SpreadShownBeforeEdit, std::int16_t(1));
            QCOMPARE(SpreadBeforeEdit, SpreadNames::ThreeRune);
            QVERIFY(!m->Item("mnuSpread")->isEnabled());
            QVERIFY(!RuneMain::Shown(m->Item("mnuPositions")));
            QVERIFY(ShownSpreadControls(*m).isEmpty());
            // Zero does not mean "no rune" here: state 0 is Mannaz. That nothing is shown can be
            // told only from the shown flag and the controls.
            for (int p = 0; p < 6; ++p) QCOMPARE(m->State().runes[p], RuneState(0));
            // body has to end the editor itself; without this click closed would stay false and
            // the check after Edit would fail.
            ed.Command2_Click();
        });
        QVERIFY(closed);
    }

    // Selecting is tested on a tab with a single box, where a second click can only deselect, and
    // on the Runic Cross, where a click on another box moves the selection.
    void boxSelection() {
        Edit([this](SpreadEditor& ed) {
            // The Odins Rune box toggles.
            QTest::mouseClick(ed.Box(0, 0), Qt::LeftButton);
            QCOMPARE(ed.Box(0, 0)->backColor(), Colors::Red);
            // The focus moves to the list so that the next key can pick at once. focusWidget()
            // names the dialog's focus child even while the window is not active, so this works
            // without showing the editor.
            QCOMPARE(ed.focusWidget(), ed.List1);
            QTest::mouseClick(ed.Box(0, 0), Qt::LeftButton);
            QCOMPARE(ed.Box(0, 0)->backColor(), Colors::Blue);
            // A pick with no box selected changes nothing.
            Pick(ed, "Algiz");
            QVERIFY(ed.Box(0, 0)->boxText().isEmpty());
            QVERIFY(!RuneMain::Shown(MainControls(*m).imgRune1));
            // One selected box per tab; a second click leaves none.
            ed.SetTab(3);
            QTest::mouseClick(ed.Box(3, 2), Qt::LeftButton);
            QTest::mouseClick(ed.Box(3, 4), Qt::LeftButton);
            QCOMPARE(SelectedBoxes(ed, 3), QList<int>{4});
            QCOMPARE(ed.Box(3, 2)->backColor(), Colors::Green);
            QTest::mouseClick(ed.Box(3, 4), Qt::LeftButton);
            QVERIFY(SelectedBoxes(ed, 3).isEmpty());
            Pick(ed, "Gebo");
            QVERIFY(ShownSpreadControls(*m).isEmpty());
            ed.Command2_Click();
        });
    }

    // The labels that name the boxes have no click of their own, "Past" of the Runic Cross
    // among them: a click on one selects no box and changes neither its colour nor the focus.
    void captionLabelsDoNothing() {
        // Shown for real, since isVisible() is false for a child of a window that was never shown.
        Edit(
            [this](SpreadEditor& ed) {
                for (int t = 0; t < EditorTabCount(); ++t) {
                    ed.SetTab(t);
                    for (int k = 0; k < ed.BoxCount(t); ++k) {
                        QLabel* caption = ed.BoxCaption(t, k);
                        // Not every box has a caption label of its own, so those without one are
                        // passed over.
                        if (!caption) continue;
                        QVERIFY(caption->isVisible());
                        const QPalette palette = caption->palette();
                        QWidget* focus = ed.focusWidget();
                        QTest::mouseClick(caption, Qt::LeftButton);
                        QTest::mouseClick(caption, Qt::LeftButton);
                        const QString where = caption->objectName();
                        QVERIFY2(SelectedBoxes(ed, t).isEmpty(), qPrintable(where));
                        QVERIFY2(caption->palette() == palette, qPrintable(where));
                        QCOMPARE(ed.focusWidget(), focus);
                    }
                }
                QCOMPARE(ed.BoxCaption(3, 0)->text(), QStringLiteral("Past"));
                ed.Command2_Click();
            },
            true);
    }

    // clang-format off
    void digitKeys_data() {
        // Digit n selects box n - 1 of the current tab, and only if the tab has such a box: 5 on
        // Five Rune selects box 4, 6 selects nothing. The keypad and Shift make no difference,
        // alone or together, and letters are ignored.
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("selected"); // -1: nothing selected
        const int none = Qt::NoModifier, keypad = Qt::KeypadModifier;
        QTest::newRow("1 on Odins Rune") << 0 << int(Qt::Key_1) << none << 0;
        QTest::newRow("2 on Odins Rune") << 0 << int(Qt::Key_2) << none << -1;
        QTest::newRow("3 on Three Rune") << 1 << int(Qt::Key_3) << none << 2;
        QTest::newRow("4 on Three Rune") << 1 << int(Qt::Key_4) << none << -1;
        QTest::newRow("keypad 5 on Five Rune") << 2 << int(Qt::Key_5) << keypad << 4;
        QTest::newRow("6 on Five Rune") << 2 << int(Qt::Key_6) << none << -1;
        QTest::newRow("6 on Runic Cross") << 3 << int(Qt::Key_6) << none << 5;
        QTest::newRow("shifted keypad 6 on Runic Cross")
            << 3 << int(Qt::Key_6) << int(keypad | Qt::ShiftModifier) << 5;
        QTest::newRow("shifted 2 on Three Life") << 4 << int(Qt::Key_2) << int(Qt::ShiftModifier) << 1;
        QTest::newRow("6 on Rectification") << 5 << int(Qt::Key_6) << none << -1;
        QTest::newRow("7 on Runic Cross") << 3 << int(Qt::Key_7) << none << -1;
        QTest::newRow("letter on Runic Cross") << 3 << int(Qt::Key_A) << none << -1;
    }
    // clang-format on
    void digitKeys() {
        QFETCH(int, tab);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, selected);
        Edit([&](SpreadEditor& ed) {
            ed.SetTab(tab);
            // The digits are sent to the tab control, not to the list. That is why the way back by
            // Enter is checked further down before the same digit is pressed again.
            QTest::keyClick(ed.SSTab1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(SelectedBoxes(ed, tab), selected < 0 ? QList<int>{} : QList<int>{selected});
            if (selected >= 0) {
                QCOMPARE(ed.focusWidget(), ed.List1);
                // Enter in the list goes back to the tab control; the same digit deselects.
                QTest::keyClick(ed.List1, Qt::Key_Return);
                QCOMPARE(ed.focusWidget(), ed.SSTab1);
                QVERIFY(!closed); // Enter presses no button from the list
                QTest::keyClick(ed.SSTab1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
                QVERIFY(SelectedBoxes(ed, tab).isEmpty());
            }
            ed.Command2_Click();
        });
    }

    // clang-format off
    void pickTakesTheItemData_data() {
        // Mostly entries whose row and state differ. "Mannaz (Reversed)" is row 22 with state 25;
        // a pick that stored the row would put state 22, Isa, on the main window. Ansuz, with 2
        // for both, covers the case where the two agree.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("state");
        QTest::newRow("Mannaz (Reversed)") << "Mannaz (Reversed)" << 25;
        QTest::newRow("Odin") << "Odin" << 24;
        QTest::newRow("Algiz") << "Algiz" << 9;
        QTest::newRow("Ansuz, index equals state") << "Ansuz" << 2;
        QTest::newRow("Wunjo (Reversed)") << "Wunjo (Reversed)" << 33;
    }
    // clang-format on
    void pickTakesTheItemData() {
        QFETCH(QString, entry);
        QFETCH(int, state);
        Edit([&](SpreadEditor& ed) {
            QTest::mouseClick(ed.Box(0, 0), Qt::LeftButton);
            Pick(ed, entry);
            QCOMPARE(m->State().runes[0], RuneState(state));
            QCOMPARE(ed.Box(0, 0)->boxText(), CrLf + entry);
            QCOMPARE(ed.Box(0, 0)->text(), "\n" + entry); // the name on the second line
            // The record holds the bare name, without the line end that boxText() starts with. Its
            // indices are the tab and the box.
            QCOMPARE(EditedSpreads[0][0], entry);
            QVERIFY(ShowsPicture(*m, "imgRune1", state));
            QCOMPARE(ShownSpreadControls(*m), QStringList{"imgRune1"}); // no label, no answer
            QVERIFY(ed.IsSelected(0, 0)); // the box stays selected for the next pick
            ed.Command2_Click();
        });
    }

    // With no entry selected, the first key in the list starts before the first entry.
    // clang-format off
    void firstKeyWithNothingSelected_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Down") << int(Qt::Key_Down) << "Algiz";
        QTest::newRow("Up") << int(Qt::Key_Up) << "Algiz";
        QTest::newRow("first letter A") << int(Qt::Key_A) << "Algiz";
        QTest::newRow("first letter F") << int(Qt::Key_F) << "Fehu";
    }
    // clang-format on
    void firstKeyWithNothingSelected() {
        QFETCH(int, key);
        QFETCH(QString, entry);
        Edit(
            [&](SpreadEditor& ed) {
                // Only in an active window does the list receive a real focus event, and Qt's item
                // views may make the first row current on that event. The check for -1 below
                // therefore has to hold after the focus has moved, or the key would not be the
                // first step.
                QVERIFY(QTest::qWaitForWindowActive(&ed));
                QTest::mouseClick(ed.Box(0, 0), Qt::LeftButton);
                QCOMPARE(ed.focusWidget(), ed.List1);
                QCOMPARE(ed.ListIndex(), -1);
                QTest::keyClick(ed.List1, Qt::Key(key));
                QCOMPARE(ed.ListIndex(), RowOf(ed, entry));
                QCOMPARE(ed.Box(0, 0)->boxText(), CrLf + entry);
                // Goes by way of the row to the state: Down ends on row 0, so the main window must
                // hold state 9, Algiz.
                QCOMPARE(m->State().runes[0], SortedRuneList()[RowOf(ed, entry)].state);
                ed.Command2_Click();
            },
            true);
    }

    // clang-format off
    void contrastRatios_data() {
        // The expected values follow (lighter + 0.05) / (darker + 0.05) on relative luminance.
        // Black on white is 1.05 / 0.05 = 21; for blue, with luminance 0.0722, white gives 1.05 /
        // 0.1222 = 8.59 and black 0.1222 / 0.05 = 2.44.
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << Colors::Black << Colors::White << 21.0;
        QTest::newRow("white on blue") << Colors::White << Colors::Blue << 8.59;
        QTest::newRow("black on blue") << Colors::Black << Colors::Blue << 2.44;
        QTest::newRow("black on red") << Colors::Black << Colors::Red << 5.25;
        QTest::newRow("white on red") << Colors::White << Colors::Red << 4.0;
    }
    // clang-format on
    void contrastRatios() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        // The ratio must not depend on which colour comes first. The margin of 0.01 allows for
        // expected values rounded to two places.
        QVERIFY(qAbs(ContrastRatio(text, background) - ratio) < 0.01);
        QVERIFY(qAbs(ContrastRatio(background, text) - ratio) < 0.01);
    }

    // A picked name stands out from every box colour, selected or not: somewhere inside the
    // border its painted letters reach a contrast of 4.5 to the box.
    // clang-format off
    void boxNamesAreLegible_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("selected");
        // The rows are made from the tab table, so a tab added there is tested in both colours
        // without a change here.
        for (int t = 0; t < EditorTabCount(); ++t) {
            const QString name = EditorTabs()[t].spread;
            QTest::newRow(qPrintable(name + " normal")) << t << false;
            QTest::newRow(qPrintable(name + " selected")) << t << true;
        }
    }
    // clang-format on
    void boxNamesAreLegible() {
        QFETCH(int, tab);
        QFETCH(bool, selected);
        Edit(
            [&](SpreadEditor& ed) {
                ed.SetTab(tab);
                EditorBox* box = ed.Box(tab, 0);
                QTest::mouseClick(box, Qt::LeftButton);
                Pick(ed, "Thurisaz (Reversed)");
                // The second click only deselects: the box goes back to its normal colour and
                // keeps the picked name, which is what the "normal" rows need.
                if (!selected) QTest::mouseClick(box, Qt::LeftButton);
                const QColor background = selected ? EditorTabs()[tab].selected : EditorTabs()[tab].normal;
                QCOMPARE(box->backColor(), background);
                // Two pixels are cut off on each side so that a dark or light border cannot supply
                // the contrast that the letters should have.
                const QImage shot = box->grab().toImage().copy(box->rect().adjusted(2, 2, -2, -2));
                // 1 is the lowest ratio there is, that of a colour with itself. The best pixel is
                // taken, not an average, because smoothed letter edges blend into the background
                // and would pull an average down.
                double best = 1;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x)
                        best = std::max(best, ContrastRatio(shot.pixelColor(x, y), background));
                QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
                ed.Command2_Click();
            },
            true);
    }

    void rectificationPicksByMouseAndKeys() {
        Edit(
            [this](SpreadEditor& ed) {
                ed.SetTab(5);
                QCOMPARE(m->Caption(), SpreadNames::Rectification);
                QTest::mouseClick(ed.Box(5, 2), Qt::LeftButton);
                const int row = RowOf(ed, "Kano");
                // The row must be scrolled into view before its rectangle is read, or the click at
                // its centre could fall outside the viewport. Mouse events go to the viewport, as
                // it is the widget that receives them in an item view.
                ed.List1->scrollToItem(ed.List1->item(row));
                const QRect r = ed.List1->visualItemRect(ed.List1->item(row));
                QTest::mouseClick(ed.List1->viewport(), Qt::LeftButton, {}, r.center());
                QCOMPARE(m->State().runes[2], RuneState(13));
                // Rectification draws on the Five Rune spread's images but has labels of its own:
                // box 2 shows img5RuneAct with lblRectify3. The expected names are in alphabetical
                // order, not in the order of the positions.
                QCOMPARE(ShownSpreadControls(*m), (QStringList{"img5RuneAct", "lblRectify3"}));
                QVERIFY(ShowsPicture(*m, "img5RuneAct", 13));
                // Every arrow step re-picks for the same box.
                QTest::keyClick(ed.List1, Qt::Key_Down);
                QCOMPARE(ed.Box(5, 2)->boxText(), CrLf + "Kano (Reversed)");
                // The key moves from row 17, "Kano", to row 18, "Kano (Reversed)", whose state is
                // 34.
                QCOMPARE(m->State().runes[2], RuneState(34));
                QVERIFY(ShowsPicture(*m, "img5RuneAct", 34));
                // Another box, then a click on the entry already selected picks it for that box.
                QTest::mouseClick(ed.Box(5, 0), Qt::LeftButton);
                const QRect r2 = ed.List1->visualItemRect(ed.List1->currentItem());
                QTest::mouseClick(ed.List1->viewport(), Qt::LeftButton, {}, r2.center());
                QCOMPARE(ed.Box(5, 0)->boxText(), CrLf + "Kano (Reversed)");
                QCOMPARE(m->State().runes[0], RuneState(34));
                QCOMPARE(ShownSpreadControls(*m),
                         (QStringList{"img5RuneAct", "img5RuneOvr", "lblRectify1", "lblRectify3"}));
                ed.Command2_Click();
            },
            true);
    }

    // All tabs compose on the one array of runes in the main window, so a tab can only come back
    // from what its own boxes hold. Fehu and Isa (10 and 22) are overwritten by Uruz and Dagaz (4
    // and 21), and must be in positions 0 and 1 again when tab 1 returns.
    void tabChangePlaysPicksBack() {
        Edit([this](SpreadEditor& ed) {
            Choose(ed, 1, 0, "Fehu");
            Choose(ed, 1, 1, "Isa");
            // The Five Rune tab overwrites positions 0 and 1.
            Choose(ed, 2, 0, "Uruz");
            Choose(ed, 2, 1, "Dagaz");
            QCOMPARE(m->Caption(), SpreadNames::FiveRune);
            QCOMPARE(ShownSpreadControls(*m),
                     (QStringList{"img5RuneChal", "img5RuneOvr", "lbl5RuneChal", "lbl5RuneOvr"}));
            // An empty tab shows its caption and nothing else.
            ed.SetTab(4);
            QCOMPARE(m->Caption(), SpreadNames::ThreeLife);
            QVERIFY(ShownSpreadControls(*m).isEmpty());
            ed.SetTab(1);
            QCOMPARE(m->Caption(), SpreadNames::ThreeRune);
            QCOMPARE(m->State().runes[0], RuneState(10));
            QCOMPARE(m->State().runes[1], RuneState(22));
            QVERIFY(ShowsPicture(*m, "imgThrRuneOvr", 10));
            QVERIFY(ShowsPicture(*m, "imgThrRuneChal", 22));
            QCOMPARE(ShownSpreadControls(*m),
                     (QStringList{"imgThrRuneChal", "imgThrRuneOvr", "lblThrRuneChal", "lblThrRuneOvr"}));
            // The picks come back, the selection does not: no box is selected and the list has no
            // current entry, so a stray pick after a tab change alters nothing.
            QVERIFY(SelectedBoxes(ed, 1).isEmpty());
            QCOMPARE(ed.ListIndex(), -1);
            // Labels keep their base colour.
            QCOMPARE(MainControls(*m).Label("lblThrRuneOvr")->foreColor(), Colors::Red);
            ed.Command2_Click();
        });
    }

    // EditedSpreads and RememberEdits outlive the editor, and the check box decides which side is
    // the source. Ticked, a tab shown is filled from the records; unticked, it is played back from
    // the boxes and writes the records anew. The steps below go through both directions and then a
    // fresh opening.
    void rememberingAcrossOpenings() {
        Edit([this](SpreadEditor& ed) {
            ed.Check1->setChecked(true);
            QCOMPARE(RememberEdits, std::int16_t(1));
            Choose(ed, 0, 0, "Odin");
            Choose(ed, 3, 4, "Laguz (Reversed)");
            // Cancel is enough: with remembering on, the records are kept even though the spread
            // itself is given up.
            ed.Command2_Click();
        });
        Edit([this](SpreadEditor& ed) {
            QVERIFY(ed.Check1->isChecked());
            QCOMPARE(ed.Box(0, 0)->boxText(), CrLf + "Odin");
            QVERIFY(ShowsPicture(*m, "imgRune1", 24));
            QVERIFY(ed.Box(3, 4)->boxText().isEmpty()); // until its tab is shown
            ed.SetTab(3);
            QCOMPARE(ed.Box(3, 4)->boxText(), CrLf + "Laguz (Reversed)");
            QCOMPARE(m->State().runes[4], RuneState(38));
            QVERIFY(ShowsPicture(*m, "imgRcChal", 38));
            QCOMPARE(ed.ListIndex(), -1);
            // Unticking forgets the records; the boxes of this opening still play back.
            ed.Check1->setChecked(false);
            QVERIFY(EditedSpreads[3][4].isEmpty());
            // Tab 3 is already on show, so the test leaves it and returns; it is the change of tab
            // that plays the boxes back and writes the records.
            ed.SetTab(0);
            ed.SetTab(3);
            QCOMPARE(EditedSpreads[3][4], QStringLiteral("Laguz (Reversed)"));
            QCOMPARE(EditedSpreads[0][0], QStringLiteral("Odin"));
            // Ticked again, the records fill the boxes: a forgotten one comes up empty.
            ed.Check1->setChecked(true);
            // The box still holds "Odin" at this point. Emptying just the record makes the two
            // sources differ, so the empty box after SetTab shows that the record was the one
            // used.
            EditedSpreads[0][0].clear();
            ed.SetTab(0);
            QVERIFY(ed.Box(0, 0)->boxText().isEmpty());
            QVERIFY(ShownSpreadControls(*m).isEmpty());
            ed.Command2_Click();
        });
        // Remembering off: every box of a new opening is empty.
        Edit([this](SpreadEditor& ed) {
            // The opening before ended with the box ticked, so it has to be unticked here before
            // anything is picked.
            ed.Check1->setChecked(false);
            Choose(ed, 1, 0, "Jera");
            ed.Command2_Click();
        });
        Edit([this](SpreadEditor& ed) {
            QVERIFY(!ed.Check1->isChecked());
            // Ticked before tab 1 is shown, so that the records would be the source: a "Jera" that
            // had survived would appear in the box.
            ed.Check1->setChecked(true); // nothing of the last opening was kept
            ed.SetTab(1);
            QVERIFY(ed.Box(1, 0)->boxText().isEmpty());
            ed.Command2_Click();
        });
    }

    // Reset empties every box of every tab, each filled first as a user fills it: a click on
    // its tab, on the box and on an entry of the list.
    void resetEmptiesEveryBox() {
        Edit(
            [this](SpreadEditor& ed) {
                // Remembering is switched on first, so that the check after Reset can see it being
                // switched off.
                QTest::mouseClick(Child<QCheckBox>(ed, "Check1"), Qt::LeftButton);
                QVERIFY(ed.Check1->isChecked());
                auto* list = Child<QListWidget>(ed, "List1");
                // Box k of tab t gets entry (t + k) % 6, so neighbouring boxes hold different
                // names. Box 4 of tab 3, for example, gives 7 % 6 = 1, "Gebo".
                const QStringList entries{"Isa",   "Gebo",  "Algiz (Reversed)",
                                          "Wunjo", "Dagaz", "Othila (Reversed)"};
                QString lastEntry;
                for (int t = 0; t < EditorTabCount(); ++t) {
                    const EditorTabInfo& tab = EditorTabs()[t];
                    QTest::mouseClick(Child<QWidget>(ed, QStringLiteral("SSTab1_Tab%1").arg(t)),
                                      Qt::LeftButton);
                    QCOMPARE(m->Caption(), tab.spread);
                    for (int k = 0; k < tab.boxCount(); ++k) {
                        // Boxes are looked up by the object name from the tab table, not through
                        // ed.Box, so the names in the table are tested against the real widgets as
                        // well.
                        auto* box = Child<EditorBox>(ed, tab.boxObjectName(k));
                        QVERIFY2(box, qPrintable(tab.boxObjectName(k)));
                        QTest::mouseClick(box, Qt::LeftButton);
                        lastEntry = entries[(t + k) % entries.size()];
                        QListWidgetItem* item = list->findItems(lastEntry, Qt::MatchExactly).value(0);
                        QVERIFY(item);
                        list->scrollToItem(item);
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                          list->visualItemRect(item).center());
                        QCOMPARE(box->boxText(), CrLf + lastEntry);
                        QCOMPARE(EditedSpreads[t][k], lastEntry);
                    }
                }
                QTest::mouseClick(Child<QPushButton>(ed, "Command3"), Qt::LeftButton);
                // Goes through all tabs, since Reset must also reach the boxes of tabs that are
                // not on show.
                for (int t = 0; t < EditorTabCount(); ++t)
                    for (int k = 0; k < ed.BoxCount(t); ++k) {
                        const QString where = EditorTabs()[t].boxObjectName(k);
                        QVERIFY2(ed.Box(t, k)->boxText().isEmpty(), qPrintable(where));
                        QVERIFY2(ed.Box(t, k)->backColor() == EditorTabs()[t].normal, qPrintable(where));
                    }
                for (const auto& row : EditedSpreads)
                    for (const QString& record : row) QVERIFY(record.isEmpty());
                QVERIFY(!ed.Check1->isChecked());
                QCOMPARE(RememberEdits, std::int16_t(0));
                // The main window keeps the pictures of the last tab, but OK is refused.
                const int last = EditorTabCount() - 1;
                const EditorTabInfo& lastTab = EditorTabs()[last];
                // lastEntry was given to the last box of the last tab, so the last position of
                // that spread must still show its rune. Whether a spread is complete is thus
                // judged by the boxes and not by the pictures in the main window, or the OK below
                // would be accepted.
                QVERIFY(ShowsPicture(*m, SpreadOf(lastTab.spread)->positions.back().image,
                                     SortedRuneList()[RowOf(ed, lastEntry)].state));
                ed.Command1_Click();
                QCOMPARE(f.messages, QStringList{IncompleteSpreadMessage});
                QVERIFY(!closed);
                ed.Command2_Click();
            },
            true);
    }

    void okRefusedUntilComplete() {
        // Made visible beforehand, so that the check below shows the editor hiding it and not
        // merely that it was hidden all along.
        m->Item("mnuSavedDetails")->setVisible(true);
        Edit([this](SpreadEditor& ed) {
            ed.Command1_Click();
            QCOMPARE(f.messages, QStringList{IncompleteSpreadMessage});
            QCOMPARE(ed.Box(0, 0)->backColor(), Colors::Red);
            QVERIFY(!RuneMain::Shown(m->Item("mnuSavedDetails")));
            // Box 3 is left out. The last Choose leaves box 5 selected, so finding box 3 selected
            // after the refusal shows that OK itself moved the selection to the gap.
            for (int k : {0, 1, 2, 4, 5}) Choose(ed, 3, k, "Raido");
            ed.Command1_Click();
            QCOMPARE(f.messages.size(), 2);
            QCOMPARE(SelectedBoxes(ed, 3), QList<int>{3});
            QCOMPARE(ed.Box(0 + 3, 0)->backColor(), Colors::Green);
            QVERIFY(RuneMain::Shown(m->Item("mnuPast")));
            QVERIFY(!closed);
            Pick(ed, "Hagalaz"); // fills the box the refusal selected
            ed.Command1_Click();
            QVERIFY(closed);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(m->Caption(), SpreadNames::RunicCross);
        QCOMPARE(m->State().shown, std::int16_t(1));
        QCOMPARE(m->State().runes[3], RuneState(18));
        QVERIFY(ShowsPicture(*m, "imgRcFound", 18));
        // Six images and six labels. The labels are not shown during editing alone; after OK the
        // whole spread stands as a cast one would.
        QCOMPARE(ShownSpreadControls(*m).size(), 12);
        QCOMPARE(MainControls(*m).Label("lblRcFound")->foreColor(), Colors::Green);
        QVERIFY(m->Item("mnuSpread")->isEnabled());
        QVERIFY(EditedSpreads[3][0].isEmpty()); // remembering off forgets
    }

    // The picks are made on the same images the cast used, so Cancel cannot just show them again:
    // pictures, runes, labels, caption and menus all have to be brought back from what was kept at
    // opening.
    void cancelRestoresTheSpreadShownBefore() {
        m->ChooseSpread(SpreadNames::RunicCross);
        m->Command1_Click();
        std::array<RuneState, 6> cast{};
        // A copy, because the picks below overwrite the runes in the main window's state.
        std::copy_n(m->State().runes.begin(), 6, cast.begin());
        Edit([&](SpreadEditor& ed) {
            // Picks on the Runic Cross tab change the very images the cast showed.
            for (int k = 0; k < 6; ++k) Choose(ed, 3, k, cast[k] == 8 ? "Gebo" : "Eihwaz");
            // Leaves another tab on show, so the caption too has to come back from the Three Rune
            // Spread to the Runic Cross.
            Choose(ed, 1, 0, "Sowelu");
            QTest::mouseClick(ed.Command2, Qt::LeftButton);
        });
        QVERIFY(closed);
        QCOMPARE(m->Caption(), SpreadNames::RunicCross);
        QCOMPARE(m->State().shown, std::int16_t(1));
        const auto& positions = SpreadOf(SpreadNames::RunicCross)->positions;
        for (int p = 0; p < 6; ++p) {
            QCOMPARE(m->State().runes[p], cast[p]);
            QVERIFY(ShowsPicture(*m, positions[p].image, cast[p]));
            QVERIFY(RuneMain::Shown(MainControls(*m).Label(positions[p].label)));
            QCOMPARE(MainControls(*m).Label(positions[p].label)->foreColor(), Colors::Green);
        }
        // Twelve again, six images and six labels: nothing picked on the Three Rune tab may be
        // left among them.
        QCOMPARE(ShownSpreadControls(*m).size(), 12);
        QVERIFY(!RuneMain::Shown(MainControls(*m).Picture1));
        QVERIFY(m->Item("mnuSpread")->isEnabled());
        QVERIFY(RuneMain::Shown(m->Item("mnuNow")));
    }

    void escapeAfterYesOrNoFadesTheAnswerAgain() {
        m->ChooseSpread(SpreadNames::YesNo);
        m->Command1_Click();
        const RuneState cast = m->State().runes[0];
        // Stopped by hand so that the timer is known to be idle; finding it active after Escape
        // then means that the restoring started it.
        MainControls(*m).TimerYesNo->stop(); // the fade has ended
        Edit(
            [](SpreadEditor& ed) {
                // The Odins Rune tab shows its pick in imgRune1, the image the Yes or No answer
                // uses as well, so the cast rune's picture must be put back.
                Choose(ed, 0, 0, "Thurisaz");
                QTest::keyClick(&ed, Qt::Key_Escape);
            },
            true);
        QVERIFY(closed);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(m->Caption(), SpreadNames::YesNo);
        QCOMPARE(m->State().runes[0], cast);
        QVERIFY(SamePicture(MainControls(*m).imgRune1->picture(), Image1[cast]));
        QVERIFY(MainControls(*m).TimerYesNo->isActive());
        // Stopped again so that the fade does not go on ticking after the checks.
        MainControls(*m).TimerYesNo->stop();
    }

    // With no cast to bring back, Cancel restores the chosen spread's name and its menus but
    // leaves the shown flag at 0. The picked Perth must not stay on the main window.
    void cancelWithNothingShownBefore() {
        m->ChooseSpread(SpreadNames::ThreeLife);
        Edit([](SpreadEditor& ed) {
            Choose(ed, 4, 0, "Perth");
            ed.Command2_Click();
        });
        QCOMPARE(m->Caption(), SpreadNames::ThreeLife);
        QCOMPARE(m->State().shown, std::int16_t(0));
        QVERIFY(ShownSpreadControls(*m).isEmpty());
        QVERIFY(m->Item("mnuSpread")->isEnabled());
        QVERIFY(RuneMain::Shown(m->Item("mnuBirthChild")));
        // Without remembering the picks are forgotten, as after OK.
        QVERIFY(EditedSpreads[4][0].isEmpty());
    }

    // clang-format off
    void hoverHints_data() {
        // The tab control, one of its tabs and one of its pages are separate widgets, so the move
        // is sent to each; all three must lead to the same hint.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("tab control") << "SSTab1" << EditorHints::TabControl;
        QTest::newRow("a tab of the tab control") << "SSTab1_Tab2" << EditorHints::TabControl;
        QTest::newRow("a page of the tab control") << "SSTab1_Page0" << EditorHints::TabControl;
        QTest::newRow("OK") << "Command1" << EditorHints::Ok;
        QTest::newRow("Cancel") << "Command2" << EditorHints::Cancel;
        QTest::newRow("Reset") << "Command3" << EditorHints::Reset;
        QTest::newRow("Remember") << "Check1" << EditorHints::Remember;
    }
    // clang-format on
    void hoverHints() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        Edit([&](SpreadEditor& ed) {
            QVERIFY(ed.EditInstructions->text().isEmpty());
            SendMouseMove(ed.findChild<QWidget*>(control));
            QCOMPARE(ed.EditInstructions->text(), hint);
            SendMouseMove(ed.List1); // nothing clears it
            QCOMPARE(ed.EditInstructions->text(), hint);
            ed.Command2_Click();
        });
    }

    void tabAndButtonKeys() {
        Edit(
            [this](SpreadEditor& ed) {
                // Alt shortcuts are carried out only in the active window, so the test waits for
                // it before sending Alt+R.
                QVERIFY(QTest::qWaitForWindowActive(&ed));
                QTest::keyClick(&ed, Qt::Key_R, Qt::AltModifier);
                QCOMPARE(ed.Tab(), 3);
                QCOMPARE(m->Caption(), SpreadNames::RunicCross);
                // From the Runic Cross, tab 3, the Right key goes on to the next tab, 4.
                QTest::keyClick(ed.SSTab1, Qt::Key_Right);
                QCOMPARE(ed.Tab(), 4);
                // Enter presses the button that has the focus.
                ed.Command2->setFocus();
                // As none of the buttons is a default one, Enter has to act through the focus
                // alone, which is why Cancel is given the focus first.
                QTest::keyClick(ed.Command2, Qt::Key_Return);
                QVERIFY(closed);
            },
            true);
    }
};

// Makes a QApplication, which the widgets here need, and runs the test slots in the order they are
// declared. The class has Q_OBJECT in a .cpp file, so its generated code is included after it.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
