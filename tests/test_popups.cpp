// The main window's right-click menus, its keyboard and "Copy Spread to Clipboard".
#include "mainwindow_fixture.h"
#include "test_helpers.h"

#include "casting/positionitems.h"
#include "casting/windows.h"
#include "catalogue/cast.h"
#include "records/clipboardtext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// A main window whose popups are recorded with their place and may "choose" an item,
// and whose modal windows close at once.
struct PopupWindow {
    MainWindowFixture fixture;
    // Null until make() has run, so layOut, popupCaption and panelShows need make() first.
    RuneMain* w = nullptr;
    QList<QPair<QString, QPoint>> opened;
    QStringList modals;
    // Left empty, a popup is recorded and closes without a choice. A name set here stays in force
    // for later popups too, until it is changed.
    QString choose; // item triggered while the popup is open, as the user would

    // The seam handlers capture this, so the object has to stay where it is while the window is in
    // use. They are set after fixture.make(), which makes these two the ones in force.
    RuneMain& make() {
        w = &fixture.make();
        // The choice is made inside the call that opens the popup: when PositionImage_MouseUp or
        // Form_MouseUp returns, the item's work is done and can be checked at once.
        Seams().popup = [this](QMenu* menu, const QPoint& pos) {
            opened << qMakePair(menu->objectName(), pos);
            if (choose.isEmpty()) return;
            // The item is looked up by name in the window, not in the opened menu. An unknown name
            // fails the test instead of passing for a popup without a choice.
            if (QAction* item = w->Item(choose))
                item->trigger();
            else
                QTest::qFail(qPrintable(QStringLiteral("the popup has no item ") + choose), __FILE__,
                             __LINE__);
        };
        // Returning Rejected at once lets the calling handler go on as after Cancel; a real modal
        // loop would wait for a user.
        Seams().runModal = [this](QDialog* dialog) {
            modals << dialog->objectName();
            return int(QDialog::Rejected);
        };
        // The clipboard belongs to the whole process, so text copied by an earlier row would
        // otherwise show up in this one.
        QGuiApplication::clipboard()->clear();
        return *w;
    }

    // The spread cast with the given runes.
    void layOut(const QString& caption, const std::vector<int>& runes) {
        // The spread is chosen first because CastRunes is told the runes but not the spread. A
        // failed QVERIFY leaves just this helper: the test is marked as failed, but its body goes
        // on.
        w->ChooseSpread(caption);
        QVERIFY(CastRunes(*w, runes));
    }

    // Button 2 is the right one. Opening the popup sets the text of mnuUpright, which is read
    // afterwards. With choose set, the item has been triggered by then, and the text is still the
    // one from the opening.
    QString popupCaption(const QString& image) {
        w->PositionImage_MouseUp(image, 2);
        return w->Item(QStringLiteral("mnuUpright"))->text();
    }

    // s indexes the rune tables, so it must be a valid state. Name, keywords, interpretation,
    // picture and visibility have to agree together; new texts beside an old picture do not count
    // as showing s.
    bool panelShows(int s) const {
        const MainControls c(*w);
        return c.lblRuneName->text() == RuneNames[s] && c.lblMeaning->text() == RuneKeywords[s] &&
               c.lblInterp->text() == RuneInterpretations[s] &&
               SamePicture(c.imgIntrp->picture(), Image1[s]) && RuneMain::Shown(c.imgIntrp);
    }
};

// Everything a handler can change that a user or another part can see, one line each.
QStringList Observable(RuneMain& w, const PopupWindow& pw) {
    const MainControls c(w);
    // Two runs are compared line by line, so order and wording must not depend on how a state was
    // reached. Some tests also look for whole lines, such as the one starting with texts= and the
    // one of mnuSavedDetails; a new format has to be carried over there.
    QStringList out;
    out << QStringLiteral("caption=%1 shown=%2 hover=%3 visible=%4")
               .arg(w.Caption())
               .arg(w.State().shown)
               .arg(w.State().hoverLock)
               .arg(w.isVisible());
    QStringList runes;
    // Six slots are written whatever the spread uses, so a leftover value beyond its positions
    // shows as a difference too.
    for (int p = 0; p < 6; ++p) runes << QString::number(w.State().runes[p]);
    out << QStringLiteral("runes=") + runes.join(QLatin1Char(','));
    // These three values live outside the window, so looking at w and its controls alone would
    // miss a change to them.
    out << QStringLiteral("menu=%1,%2,%3").arg(MenuRune).arg(MenuPosition).arg(ReturnToCast);
    out << QStringLiteral("texts=%1|%2|%3")
               .arg(c.lblRuneName->text(), c.lblMeaning->text(), c.lblInterp->text());
    out << QStringLiteral("clipboard=") + QGuiApplication::clipboard()->text();
    out << QStringLiteral("messages=") + pw.fixture.messages.join(QLatin1Char('|'));
    out << QStringLiteral("files=%1").arg(pw.fixture.fileRequests.size());
    out << QStringLiteral("modals=") + pw.modals.join(QLatin1Char(','));
    // The places of the popups are left out: two runs count as equal wherever their menus opened.
    QStringList popups;
    for (const auto& [name, pos] : pw.opened) popups << name;
    out << QStringLiteral("popups=") + popups.join(QLatin1Char(','));
    // Qt lists children in the order they were added, which can differ between two ways to the
    // same state. Sorting by name makes the lists comparable.
    QList<QWidget*> widgets = w.findChildren<QWidget*>();
    std::sort(widgets.begin(), widgets.end(),
              [](auto* a, auto* b) { return a->objectName() < b->objectName(); });
    for (QWidget* c : widgets) {
        // A widget without a name could not be told from others in the list, and menus are covered
        // by the popup and action lines.
        if (c->objectName().isEmpty() || qobject_cast<QMenu*>(c)) continue;
        // isHidden() speaks of the widget's own state. isVisible() would also be false for a child
        // of a hidden parent and so blur which of the two a handler had touched.
        QString line = c->objectName() +
                       (c->isHidden() ? QStringLiteral(" hidden") : QStringLiteral(" shown")) +
                       (c->isEnabled() ? QString() : QStringLiteral(" disabled"));
        // The text colour of a label marks the highlighted position, so a moved highlight shows up
        // here.
        if (auto* l = qobject_cast<LabelControl*>(c)) line += QLatin1Char(' ') + l->foreColor().name();
        out << line;
    }
    QList<QAction*> actions = w.findChildren<QAction*>();
    std::sort(actions.begin(), actions.end(),
              [](auto* a, auto* b) { return a->objectName() < b->objectName(); });
    // Name and text are followed by visible and enabled as 1 or 0. A usable Details item reads
    // "mnuSavedDetails Spread &Details 1 1", and keyD searches for exactly that line.
    for (QAction* a : actions)
        if (!a->objectName().isEmpty())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(a->objectName(), a->text())
                       .arg(a->isVisible())
                       .arg(a->isEnabled());
    // Catches windows that a handler opened beside the main one, such as a help or about window,
    // by their object names.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &w && top->isVisible() && !qobject_cast<QMenu*>(top))
            out << QStringLiteral("window ") + top->objectName();
    return out;
}

// Windows that a handler left behind (about window, version box, help viewer, ...) go before
// the next run: the program has one main window, and they may hold on to this one.
void CloseOtherWindows(RuneMain* w) {
    // The list is complete before the first window closes and holds QPointers, because closing one
    // window can destroy another. A window with a parent is left to that parent.
    QList<QPointer<QWidget>> others;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != w && !top->parentWidget() && !qobject_cast<QMenu*>(top)) others << top;
    for (const QPointer<QWidget>& top : others) {
        // close() gives the window the chance to run its own closing code before the deletion. If
        // it is already destroyed, the pointer reads null and delete does nothing.
        if (top) top->close();
        delete top.data();
    }
}

using Setup = std::function<void(PopupWindow&)>;

// Runs an action on a fresh window after the setup and reports what can be seen afterwards.
QStringList Outcome(const Setup& setup, const std::function<void(PopupWindow&)>& action) {
    // Two results can be compared because both runs build their own window and go through the same
    // steps in the same order; what differs is the setup or action handed in.
    PopupWindow pw;
    RuneMain& w = pw.make();
    // Shown before setup and action, so that a handler which hides or closes the main window
    // changes the visible= value.
    w.show();
    setup(pw);
    action(pw);
    // Read before the other windows are closed, or the lines naming them would be lost.
    QStringList seen = Observable(w, pw);
    CloseOtherWindows(&w);
    return seen;
}

// The caption is captured by value, since the setup runs after this function has returned.
// ChooseSpread by itself selects the spread without casting any runes.
Setup NoSpreadShown(const QString& caption) {
    return [caption](PopupWindow& pw) { pw.w->ChooseSpread(caption); };
}

} // namespace

// The handlers are called directly with numbers: buttons are 1 left, 2 right, 4 middle, and digit
// keys count from 48 on the main row and 96 on the keypad, so 51 and 99 both mean 3. Tests that
// check a single effect build a PopupWindow themselves; those that claim two ways do the same
// compare two Outcome lists.
class TestPopups : public QObject {
    Q_OBJECT
private slots:
    // --- Copy Spread to Clipboard ----------------------------------------------------------

    // clang-format off
    void copyByEachItem_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("interpretation popup") << "mnuCopySpread";
        QTest::newRow("Spread menu") << "mnuClipboard";
        QTest::newRow("File popup") << "mnuRTClipboard";
    }
    // clang-format on
    void copyByEachItem() {
        QFETCH(QString, item);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::Odin, {12});
        // Hovering puts a reading on the panel first, so the copy is made with the interpretation
        // popup's usual surroundings in place.
        w.PositionImage_MouseMove(QStringLiteral("imgRune1"));
        w.Item(item)->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        // The literal length checks the text independently of SpreadClipboardText, which supplies
        // the expected value on the next line.
        QCOMPARE(text.size(), 300);
        QCOMPARE(text, SpreadClipboardText(SpreadNames::Odin, w.State().runes));
        QCOMPARE(int(w.State().hoverLock), 0); // nothing on the window changes
    }

    // The text follows the spread array, not the reading panel (a flipped reading stays out).
    void copyUsesTheRuneAsCast() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // State 26 is the reversed form of state 2. After the choice the panel reads 2 while the
        // first rune of the spread stays 26, so "(Reversed)" in the copied text can come from the
        // spread alone.
        pw.layOut(SpreadNames::RunicCross, {26, 1, 3, 4, 5, 6});
        w.PositionImage_MouseMove(QStringLiteral("imgRcPast"));
        pw.choose = QStringLiteral("mnuUpright");
        w.PositionImage_MouseUp(QStringLiteral("imgRcPast"), 2);
        QVERIFY(pw.panelShows(2));
        w.mnuCopySpread_Click();
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.startsWith(
            QStringLiteral("Runic Cross\r\n\r\nPast\r\n\r\n     Ansuz -  Signals (Reversed)\r\n")));
        QVERIFY(pw.panelShows(2));
        // Neither flipping the reading nor copying takes the highlight off the position.
        QCOMPARE(c.Label(QStringLiteral("lblRcPast"))->foreColor(), Colors::Red);
    }

    // clang-format off
    void captionWithoutSpreadEmptiesTheClipboard_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("initial") << "Tessivar";
        // The spread is called "Odins Rune". This row differs just in its capital letters, and
        // that is enough for the caption not to count as a spread, although runes are laid out.
        QTest::newRow("loaded name") << "odins rune";
    }
    // clang-format on
    void captionWithoutSpreadEmptiesTheClipboard() {
        QFETCH(QString, caption);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::Odin, {12});
        w.SetCaption(caption);
        // Text placed there first tells a clipboard that was emptied from one that was left alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
        w.mnuCopySpread_Click();
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    // --- Interpretation popup ------------------------------------------------------------

    // Opening over the hovered rune, choosing the other reading, and back to the rune as cast.
    // clang-format off
    void uprightAndBack_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("cast");
        QTest::addColumn<QString>("first");
        // The state number of the other reading. The distance between the two is not constant: 0
        // pairs with 25, but 15 with 36 and 40 with 20. It therefore cannot be worked out by
        // adding a fixed number.
        QTest::addColumn<int>("other");
        QTest::addColumn<QString>("second");
        QTest::newRow("Three Rune upright")
            << "Three Rune Spread" << 1 << 15 << "Show &Reversed" << 36 << "Show &Upright";
        QTest::newRow("Runic Cross reversed")
            << "Runic Cross" << 0 << 26 << "Show &Upright" << 2 << "Show &Reversed";
        QTest::newRow("Five Rune last")
            << "Five Rune Spread" << 4 << 0 << "Show &Reversed" << 25 << "Show &Upright";
        QTest::newRow("Three Life") << "Three Life Spread" << 3 << 40 << "Show &Upright" << 20
                                    << "Show &Reversed";
        QTest::newRow("Rectification")
            << "Rectification Spread" << 2 << 9 << "Show &Reversed" << 31 << "Show &Upright";
        QTest::newRow("Odins Rune") << "Odins Rune" << 0 << 17 << "Show &Reversed" << 38 << "Show &Upright";
    }
    // clang-format on
    void uprightAndBack() {
        QFETCH(QString, caption);
        QFETCH(int, position);
        QFETCH(int, cast);
        QFETCH(QString, first);
        QFETCH(int, other);
        QFETCH(QString, second);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // One set of six serves all rows, and the row's own rune replaces the entry at its
        // position. For "Three Life" that makes 1, 7, 8, 40, 18, 21.
        std::vector<int> runes = {1, 7, 8, 12, 18, 21};
        runes[position] = cast;
        pw.layOut(caption, runes);
        // SpreadOf gives null for a caption that is no spread, so the rows may use real spread
        // names only.
        const SpreadPosition& pos = SpreadOf(caption)->positions[position];
        w.PositionImage_MouseMove(pos.image);
        QVERIFY(pw.panelShows(cast));

        // The caption names the reading that a choice would bring, not the one on the panel: an
        // upright rune offers "Show &Reversed".
        QCOMPARE(pw.popupCaption(pos.image), first);
        QCOMPARE(pw.opened.last().first, QStringLiteral("mnuInterpretation"));
        QCOMPARE(int(MenuPosition), position);
        w.Item(QStringLiteral("mnuUpright"))->trigger();
        QVERIFY(pw.panelShows(other));
        QCOMPARE(int(MenuRune), other);
        // The value 10 pins the reading. It has to be set here, or moving the mouse away from the
        // menu would at once replace the reading just chosen.
        QCOMPARE(int(w.State().hoverLock), 10);
        // The spread itself keeps the rune as cast.
        QCOMPARE(int(w.State().runes[position]), cast);
        QVERIFY(SamePicture(c.Image(pos.image)->picture(), Image1[cast]));

        // Hovering elsewhere does not replace the pinned reading.
        w.PositionImage_MouseMove(SpreadOf(caption)->positions[0].image);
        // In rows at position 0 this hovers the same image again, which must not bring the cast
        // rune back either.
        QVERIFY(pw.panelShows(other));

        QCOMPARE(pw.popupCaption(pos.image), second);
        // With the other reading on the panel, opening the popup sets ReturnToCast, and the next
        // choice leads back to the rune as cast. Once that is done it has to be 0 again, or the
        // following choice would go the wrong way.
        QCOMPARE(int(ReturnToCast), 1);
        w.Item(QStringLiteral("mnuUpright"))->trigger();
        QVERIFY(pw.panelShows(cast));
        QCOMPARE(int(ReturnToCast), 0);
        // A third opening offers the same as the first, so the round trip leaves nothing behind
        // that would turn the caption.
        QCOMPARE(pw.popupCaption(pos.image), first);
    }

    void nonReversibleRune() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // State 1 has no reversed form. The item stays enabled all the same, so choosing it must
        // be harmless.
        pw.layOut(SpreadNames::Odin, {1});
        w.PositionImage_MouseMove(QStringLiteral("imgRune1"));
        QCOMPARE(pw.popupCaption(QStringLiteral("imgRune1")), QStringLiteral("&Non-Reversible"));
        QVERIFY(w.Item(QStringLiteral("mnuUpright"))->isEnabled());
        w.Item(QStringLiteral("mnuUpright"))->trigger();
        QVERIFY(pw.panelShows(1));
        // Where a real flip ends with 10, this choice leaves the lock at 0: the reading is not
        // pinned and hovering goes on as before.
        QCOMPARE(int(w.State().hoverLock), 0);
    }

    // The answer of "Yes or No" stays as it fell when the other reading is shown.
    void yesOrNoAnswerStays() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // State 33 is the reversed form of 11 and falls as "No". Flipping the panel to 11 must not
        // work the answer out afresh.
        pw.layOut(SpreadNames::YesNo, {33});
        QCOMPARE(c.lblYesNo->text(), QStringLiteral("No"));
        w.PositionImage_MouseMove(QStringLiteral("imgRune1"));
        pw.choose = QStringLiteral("mnuUpright");
        // The choice is made while the popup is open, yet the text read afterwards is still "Show
        // &Upright": it is set on opening and not turned by the choice.
        QCOMPARE(pw.popupCaption(QStringLiteral("imgRune1")), QStringLiteral("Show &Upright"));
        QVERIFY(pw.panelShows(11));
        QCOMPARE(c.lblYesNo->text(), QStringLiteral("No"));
        QCOMPARE(int(w.State().runes[0]), 33);
    }

    // clang-format off
    void drawRuneOnlyForRectification_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("offered");
        // The rows come from the program's own list of names, so a spread added there is tested as
        // well, with the item expected to be hidden.
        for (const QString& s : AllSpreadNames())
            QTest::newRow(qPrintable(s)) << s << (s == SpreadNames::Rectification);
    }
    // clang-format on
    void drawRuneOnlyForRectification() {
        QFETCH(QString, caption);
        QFETCH(bool, offered);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // Six runes are passed whatever the spread needs, so one call serves all the rows.
        pw.layOut(caption, {2, 3, 4, 5, 6, 9});
        w.PositionImage_MouseMove(SpreadOf(caption)->positions[0].image);
        w.PositionImage_MouseUp(SpreadOf(caption)->positions[0].image, 2);
        QCOMPARE(RuneMain::Shown(w.Item(QStringLiteral("mnuDrawRune"))), offered);
        // Copying is offered for all spreads, so hiding the draw item must not take its neighbour
        // along.
        QVERIFY(RuneMain::Shown(w.Item(QStringLiteral("mnuCopySpread"))));
    }

    // Only the right button over a rune while a rune reading is on the panel opens the popup.
    // clang-format off
    void whatOpensThePopup_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("hover reading, right") << "reading" << 2 << true;
        QTest::newRow("hover reading, left") << "reading" << 1 << false;
        QTest::newRow("hover reading, middle") << "reading" << 4 << false;
        QTest::newRow("pinned reading") << "pinned" << 2 << true;
        QTest::newRow("explanation") << "explanation" << 2 << false;
        QTest::newRow("quick instructions") << "instructions" << 2 << false;
        // No branch of the test matches this name, so the spread is cast but the panel stays
        // empty.
        QTest::newRow("nothing") << "nothing" << 2 << false;
    }
    // clang-format on
    void whatOpensThePopup() {
        QFETCH(QString, panel);
        QFETCH(int, button);
        QFETCH(bool, opens);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::ThreeRune, {2, 3, 4});
        if (panel == QLatin1String("reading")) w.PositionImage_MouseMove(QStringLiteral("imgThrRuneAct"));
        // Key 50 is the digit 2 and pins the second position, while the click below lands on the
        // third one's image. A pinned reading opens the popup over another rune too.
        if (panel == QLatin1String("pinned")) w.Command1_KeyUp(50);
        // Explanations and instructions use the panel as well, but there is no rune reading on it
        // to flip, so a right click stays without effect.
        if (panel == QLatin1String("explanation")) w.Item(QStringLiteral("mnuAction"))->trigger();
        if (panel == QLatin1String("instructions")) w.Item(QStringLiteral("mnuInsThrRune"))->trigger();
        w.PositionImage_MouseUp(QStringLiteral("imgThrRuneAct"), button);
        QCOMPARE(!pw.opened.isEmpty(), opens);
    }

    // The popup acts on the highlighted position, not on the image under the pointer.
    void targetsTheHighlightedPosition() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::RunicCross, {0, 13, 20, 1, 2, 3});
        // Key 51 is the digit 3, so index 2 with state 20 is highlighted. The click then lands on
        // index 0 with state 0. The panel has to end at 40, the reverse of 20; acting on the image
        // would give 25.
        w.Command1_KeyUp(51); // pins position 2
        pw.choose = QStringLiteral("mnuUpright");
        w.PositionImage_MouseUp(QStringLiteral("imgRcPast"), 2);
        QCOMPARE(int(MenuPosition), 2);
        QVERIFY(pw.panelShows(40));
    }

    // With two labels in the highlight colour the later position prevails.
    void lastHighlightedLabelPrevails() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::ThreeRune, {2, 3, 4});
        w.PositionImage_MouseMove(QStringLiteral("imgThrRuneAct"));
        // The hover highlights index 2, and this line paints the label of index 0 in the same
        // colour. The popup opened over index 0 still has to take index 2, whose rune is 4.
        c.Label(QStringLiteral("lblThrRuneOvr"))->setForeColor(Colors::White);
        QCOMPARE(pw.popupCaption(QStringLiteral("imgThrRuneOvr")), QStringLiteral("Show &Reversed"));
        QCOMPARE(int(MenuPosition), 2);
        QCOMPARE(int(MenuRune), 4);
    }

    // A damaged file can leave a value with no picture and no texts at the position.
    void stateOutsideTable() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::ThreeRune, {2, 3, 4});
        // Puts state 3 on the panel. The checks at the end expect exactly this reading, because
        // nothing after it has texts or a picture to replace it with.
        w.PositionImage_MouseMove(QStringLiteral("imgThrRuneChal"));
        // 41 lies one beyond the last state, 40. It must not be used to look up a name, text or
        // picture, neither by hovering nor by the popup's choice.
        QVERIFY(pw.fixture.load(SpreadNames::ThreeRune, {2, 41, 4}, QStringLiteral("damaged")));
        w.Form_MouseMove(); // the pin of the load let go
        w.PositionImage_MouseMove(QStringLiteral("imgThrRuneChal"));
        pw.choose = QStringLiteral("mnuUpright");
        w.PositionImage_MouseUp(QStringLiteral("imgThrRuneChal"), 2);
        QCOMPARE(int(ReturnToCast), 0);
        // The choice still pins the panel although there was no other reading to show.
        QCOMPARE(int(w.State().hoverLock), 10);
        QCOMPARE(c.lblRuneName->text(), RuneNames[3]);
        QVERIFY(SamePicture(c.imgIntrp->picture(), Image1[3]));
    }

    // --- Draw Another Rune -----------------------------------------------------------------

    // clang-format off
    void drawAnotherRune_data() {
        QTest::addColumn<double>("number");
        // The expected states match the number times 41, cut to a whole number: 0.7 * 41 = 28.7
        // gives 28, and 0.999999 * 41 = 40.99996 gives 40, so the top of the range stays inside
        // the table.
        QTest::addColumn<int>("drawn");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("middle") << 0.5 << 20;
        QTest::newRow("reversed") << 0.7 << 28;
        QTest::newRow("top") << 0.999999 << 40;
    }
    // clang-format on
    void drawAnotherRune() {
        QFETCH(double, number);
        QFETCH(int, drawn);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // A source with one prepared number makes the draw predictable and counts how often it is
        // asked.
        SequenceRandom random({number});
        w.SetDrawRandom(&random);
        pw.layOut(SpreadNames::Rectification, {1, 7, 8, 12, 18});
        // Both Details items are made visible first, since the draw is expected to treat them
        // differently: it hides the one in the menu bar and leaves the one in the popup.
        w.Item(QStringLiteral("mnuSavedDetails"))->setVisible(true);
        w.Item(QStringLiteral("mnuRTSavedDetails"))->setVisible(true);
        w.PositionImage_MouseMove(QStringLiteral("img5RuneAct"));
        pw.choose = QStringLiteral("mnuDrawRune");
        w.PositionImage_MouseUp(QStringLiteral("img5RuneAct"), 2);

        // One number is used for one draw; a second would mean that the rune was drawn again or
        // that another position was changed too.
        QCOMPARE(random.draws(), 1);
        // The drawn rune replaces index 2, the hovered position, even where it equals a rune lying
        // elsewhere; the four neighbours keep theirs.
        const int want[] = {1, 7, drawn, 12, 18};
        for (int p = 0; p < 5; ++p) QCOMPARE(int(w.State().runes[p]), want[p]);
        QVERIFY(SamePicture(c.Image(QStringLiteral("img5RuneAct"))->picture(), Image1[drawn]));
        QVERIFY(pw.panelShows(drawn));
        // The labels are numbered from 1, so index 2 is lblRectify3. It keeps the highlight after
        // the draw and the others keep their base colour.
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(c.Label(QStringLiteral("lblRectify%1").arg(i))->foreColor(),
                     i == 3 ? Colors::Red : Colors::Yellow);
        // The new reading is pinned like a flipped one, so the mouse leaving the menu does not
        // replace it.
        QCOMPARE(int(w.State().hoverLock), 10);
        QVERIFY(!RuneMain::Shown(w.Item(QStringLiteral("mnuSavedDetails"))));
        QVERIFY(RuneMain::Shown(w.Item(QStringLiteral("mnuRTSavedDetails"))));
        // Copying uses the drawn rune from now on.
        w.mnuCopySpread_Click();
        // Unlike a flip, a draw changes the spread itself, and so the copied text has to change
        // with it.
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Correction\r\n\r\n") +
                                                              ClipboardRuneBlock(drawn)));
    }

    // The window draws from a clock-seeded source of its own when none is given.
    void drawAnotherRuneByDefault() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::Rectification, {1, 7, 8, 12, 18});
        // No popup is opened in this test, so the position to draw for has to come from this
        // hover: the last one, index 4.
        w.PositionImage_MouseMove(QStringLiteral("img5RuneOut"));
        w.mnuDrawRune_Click();
        // The result cannot be known in advance. The checks ask for a valid state that the panel
        // also shows, and for an untouched neighbour.
        QVERIFY(IsRuneState(w.State().runes[4]));
        QVERIFY(pw.panelShows(w.State().runes[4]));
        QCOMPARE(int(w.State().runes[3]), 12);
    }

    // --- File popup ------------------------------------------------------------------------

    void filePopupTree() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // A lambda cannot name itself, so it is held in a std::function and captured by reference
        // for the recursion.
        std::function<void(QMenu*, const QString&, QStringList&)> walk = [&](QMenu* m, const QString& indent,
                                                                             QStringList& out) {
            // One line is written per action, two spaces deeper for a submenu. The hidden mark
            // uses the action's own flag, which is why the entries below the hidden Positions menu
            // carry no mark.
            for (QAction* a : m->actions()) {
                out << indent + a->objectName() + QLatin1Char(' ') +
                           (a->isSeparator() ? QStringLiteral("-") : a->text()) +
                           (a->isVisible() ? QString() : QStringLiteral(" (hidden)"));
                if (a->menu()) walk(a->menu(), indent + QStringLiteral("  "), out);
            }
        };
        QStringList tree;
        walk(w.Menu(QStringLiteral("mnuRTFile")), QString(), tree);
        const QStringList want = {"mnuRTView &View the Runes",
                                  "mnuRTPrint &Print Spread",
                                  "mnuRTSave &Save Spread",
                                  "mnuRTLoad &Load Spread",
                                  "mnuRTSettings P&references",
                                  "mnuRTSep1 -",
                                  "mnuRTspread Sprea&d",
                                  "  mnuRTOdin &Odins Rune",
                                  "  mnuRTThrRune &Three Rune Spread",
                                  "  mnuRTFiveRune &Five Rune Spread",
                                  "  mnuRTRuneCrs &Runic Cross",
                                  "  mnuRTThrLife Three &Life Spread",
                                  "  mnuRTRectification Rectificatio&n Spread",
                                  "  mnuRTYesNo &Yes or No",
                                  "  mnuRTClipSep -",
                                  "  mnuRTSavedDetails Spread &Details (hidden)",
                                  "  mnuRTSpreadEditor Spread &Editor",
                                  "  mnuRTseparator2 -",
                                  "  mnuRTClipboard &Copy Spread to Clipboard",
                                  "mnuRTPositions P&ositions (hidden)",
                                  "  mnuRTOverview O&verview",
                                  "  mnuRTThrRuneChal &Challenge",
                                  "  mnuRTAction &Action",
                                  "  mnuRTPast &Past",
                                  "  mnuRTSacrifice &Sacrifice",
                                  "  mnuRTNow &Now",
                                  "  mnuRTFuture &Future",
                                  "  mnuRTFoundation Foun&dation",
                                  "  mnuRTChallenge &Challenge",
                                  "  mnuRTOutcome &Outcome",
                                  "  mnuRTBirthChild &Birth and Childhood",
                                  "  mnuRTPresent &Present",
                                  "  mnuRTFutLf &Future in This Life",
                                  "  mnuRTPastInc Pa&st Incarnation",
                                  "  mnuRTFutInc F&uture Incarnation",
                                  "  mnuRTOverviewRectify &Overview",
                                  "  mnuRTThoughts &Thoughts",
                                  "  mnuRTCorrection &Correction",
                                  "  mnuRTExpectations &Expectations",
                                  "  mnuRTKnowledge &Knowledge",
                                  "mnuRTSep2 -",
                                  "mnuRThelp &Help",
                                  "  mnuRTContents &Contents",
                                  "  mnuRTInstruct &Quick Instructions",
                                  "    mnuRTInsOdin &Odins Rune",
                                  "    mnuRTInsThrRune &Three Rune Spread",
                                  "    mnuRTInsFiveRune &Five Rune Spread",
                                  "    mnuRTInsRuneCross &Runic Cross",
                                  "    mnuRTInsThrLife Three &Life Spread",
                                  "    mnuRTInsRectification R&ectification Spread",
                                  "    mnuRTInsYesNo Yes or &No Spread",
                                  "    mnuRTInsUseTessivar &Using Tessivar",
                                  "    mnuRTRuneHistory Histor&y of Runes",
                                  "  mnuRTInfo &Info",
                                  "  mnuRTAbout &About",
                                  "mnuRTSep3 -",
                                  "mnuRTExit E&xit"};
        // Comparing the whole list fixes names, texts, nesting and order at once. A new, moved or
        // renamed item in this popup has to be entered above as well.
        QCOMPARE(tree, want);
        // The two popups are never on the menu bar.
        for (const char* hidden : {"mnuRTFile", "mnuMisc"})
            QVERIFY(!w.menuBar()->actions().contains(w.Item(QLatin1String(hidden))));
    }

    // clang-format off
    void rightClickOnTheWindow_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no spread, right") << false << 2 << true;
        QTest::newRow("spread, right") << true << 2 << true;
        QTest::newRow("spread, left") << true << 1 << false;
        QTest::newRow("spread, middle") << true << 4 << false;
    }
    // clang-format on
    void rightClickOnTheWindow() {
        QFETCH(bool, shown);
        QFETCH(int, button);
        QFETCH(bool, opens);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // Both branches leave the Three Rune caption in place, so what differs is whether runes
        // lie on the table.
        if (shown)
            pw.layOut(SpreadNames::ThreeRune, {2, 3, 4});
        else
            w.ChooseSpread(SpreadNames::ThreeRune);
        // The opposite state beforehand, so that the opening has to set it.
        w.Item(QStringLiteral("mnuClipboard"))->setEnabled(!shown);
        w.Item(QStringLiteral("mnuRTClipboard"))->setEnabled(!shown);
        w.Form_MouseUp(button);
        // The exact count also catches a popup that opens twice for one click.
        QCOMPARE(pw.opened.size(), opens ? 1 : 0);
        // Without a popup there is no first entry to look at, and the enabled state is not set
        // either.
        if (!opens) return;
        QCOMPARE(pw.opened.first().first, QStringLiteral("mnuRTFile"));
        QCOMPARE(w.Item(QStringLiteral("mnuClipboard"))->isEnabled(), shown);
        QCOMPARE(w.Item(QStringLiteral("mnuRTClipboard"))->isEnabled(), shown);
    }

    // Each File popup item does what its menu-bar twin does. Positions and instructions
    // are also checked by what they show; the spread items by the caption further on.
    // clang-format off
    void popupItemsRunTheirTwins_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("twin");
        // The popup's name is formed by putting RT after the first three letters: mnuView gives
        // mnuRTView. An item that breaks this pattern needs a row of its own.
        for (QString twin : {"mnuView",
                             "mnuPrint",
                             "mnuSave",
                             "mnuLoad",
                             "mnuSettings",
                             "mnuOdin",
                             "mnuThrRune",
                             "mnuFiveRune",
                             "mnuRuneCrs",
                             "mnuThrLife",
                             "mnuRectification",
                             "mnuYesNo",
                             "mnuSavedDetails",
                             "mnuSpreadEditor",
                             "mnuOverview",
                             "mnuThrRuneChal",
                             "mnuAction",
                             "mnuPast",
                             "mnuSacrifice",
                             "mnuNow",
                             "mnuFuture",
                             "mnuFoundation",
                             "mnuChallenge",
                             "mnuOutcome",
                             "mnuBirthChild",
                             "mnuPresent",
                             "mnuFutLf",
                             "mnuPastInc",
                             "mnuFutInc",
                             "mnuOverviewRectify",
                             "mnuThoughts",
                             "mnuCorrection",
                             "mnuExpectations",
                             "mnuKnowledge",
                             "mnuContents",
                             "mnuInsOdin",
                             "mnuInsThrRune",
                             "mnuInsFiveRune",
                             "mnuInsRuneCross",
                             "mnuInsThrLife",
                             "mnuInsRectification",
                             "mnuInsYesNo",
                             "mnuInsUseTessivar",
                             "mnuRuneHistory",
                             "mnuInfo",
                             "mnuAbout",
                             "mnuExit"})
            QTest::newRow(qPrintable(twin)) << QString(twin).insert(3, QStringLiteral("RT")) << twin;
        QTest::newRow("mnuRTClipboard") << "mnuRTClipboard"
                                        << "mnuClipboard";
    }
    // clang-format on
    void popupItemsRunTheirTwins() {
        QFETCH(QString, item);
        QFETCH(QString, twin);
        // The spread is chosen but not cast, so the items are compared on a window without runes.
        const Setup setup = NoSpreadShown(SpreadNames::RunicCross);
        const QStringList before = Outcome(setup, [](PopupWindow&) {});
        const QStringList viaPopup = Outcome(setup, [&](PopupWindow& pw) {
            // The item is triggered from within the opening popup, as a user's choice would be.
            pw.choose = item;
            pw.w->Form_MouseUp(2);
        });
        // This run opens the File popup as well, without choosing. Opening it is recorded and sets
        // the clipboard items, so without this step the lists would differ even if both items did
        // the same.
        const QStringList viaMenuBar = Outcome(setup, [&](PopupWindow& pw) {
            pw.w->Form_MouseUp(2);
            pw.w->Item(twin)->trigger();
        });
        // Equality of the full lists also covers side effects, such as a message, a file request
        // or a window that just one of the two would cause.
        QCOMPARE(viaPopup, viaMenuBar);

        // Where the twin's work is already there, the popup's item shows it too.
        if (const PositionItem* p = PositionItemNamed(twin))
            QVERIFY(viaPopup.contains(
                QStringLiteral("texts=%1||%2").arg(p->title, ToDisplayText(p->explanation))));
        if (twin.startsWith(QLatin1String("mnuIns")) || twin == QLatin1String("mnuRuneHistory"))
            QVERIFY(viaPopup != before);
    }

    // clang-format off
    void spreadItemsSetTheCaption_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        const std::pair<const char*, QString> items[] = {
            {"mnuRTOdin", SpreadNames::Odin},         {"mnuRTThrRune", SpreadNames::ThreeRune},
            {"mnuRTFiveRune", SpreadNames::FiveRune}, {"mnuRTRuneCrs", SpreadNames::RunicCross},
            {"mnuRTThrLife", SpreadNames::ThreeLife}, {"mnuRTRectification", SpreadNames::Rectification},
            {"mnuRTYesNo", SpreadNames::YesNo}};
        for (const auto& [name, caption] : items)
            QTest::newRow(name) << QString(name) << caption;
    }
    // clang-format on
    void spreadItemsSetTheCaption() {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // A cast spread comes first so that the item has something to clear. In the Odin row the
        // caption is the same before and after, and the shown value alone tells that the item
        // worked.
        pw.layOut(SpreadNames::Odin, {5});
        w.Item(item)->trigger();
        QCOMPARE(w.Caption(), caption);
        QCOMPARE(int(w.State().shown), 0);
    }

    // --- Keyboard ------------------------------------------------------------------------------

    // Digits pin the reading of a position the spread has; other digits do nothing.
    // clang-format off
    void positionKeys_data() {
        QTest::addColumn<QString>("caption");
        // The code less 49 on the main row, or less 97 on the keypad, is the index of the
        // position. In a Three Rune Spread 52 gives 3, beyond the last index 2, and does nothing;
        // 100 in Rectification gives 3, its sacrifice.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("image"); // empty: nothing happens
        QTest::newRow("Three Rune 4") << "Three Rune Spread" << 52 << "";
        QTest::newRow("Three Rune 3") << "Three Rune Spread" << 51 << "imgThrRuneAct";
        QTest::newRow("Five Rune 6") << "Five Rune Spread" << 54 << "";
        QTest::newRow("Five Rune 5") << "Five Rune Spread" << 53 << "img5RuneOut";
        QTest::newRow("Rectification keypad 4") << "Rectification Spread" << 100 << "img5RuneSac";
        QTest::newRow("Runic Cross 6") << "Runic Cross" << 54 << "imgRcOut";
        QTest::newRow("Runic Cross keypad 3") << "Runic Cross" << 99 << "imgRcFuture";
        QTest::newRow("Runic Cross keypad 6") << "Runic Cross" << 102 << "imgRcOut";
        QTest::newRow("Three Life 2") << "Three Life Spread" << 50 << "imgThrLfPresent";
        QTest::newRow("Three Life 6") << "Three Life Spread" << 54 << "";
        QTest::newRow("Yes or No 1") << "Yes or No" << 49 << "imgRune1";
        QTest::newRow("Yes or No 2") << "Yes or No" << 50 << "";
        QTest::newRow("Odins Rune keypad 1") << "Odins Rune" << 97 << "imgRune1";
        QTest::newRow("other caption") << "A loaded name" << 49 << "";
        QTest::newRow("keypad 7") << "Runic Cross" << 103 << "";
    }
    // clang-format on
    void positionKeys() {
        QFETCH(QString, caption);
        QFETCH(int, key);
        QFETCH(QString, image);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // Must hold the same numbers as the cast on the next line, since the expected readings are
        // taken from here.
        const int runes[] = {2, 13, 27, 31, 40, 19};
        // A caption that is no spread cannot be cast by name. Runic Cross is laid out instead and
        // renamed afterwards, so that runes are there while the caption is unknown.
        pw.layOut(IsSpreadName(caption) ? caption : SpreadNames::RunicCross, {2, 13, 27, 31, 40, 19});
        w.SetCaption(caption);
        // Kept from before the key, because showing a reading must not change the answer of "Yes
        // or No".
        const QString answer = c.lblYesNo->text();
        w.Command1_KeyUp(key);
        if (image.isEmpty()) {
            // A digit without a position must not open an empty panel or pin anything.
            QVERIFY(!RuneMain::Shown(c.Picture1));
            QCOMPARE(int(w.State().hoverLock), 0);
            return;
        }
        // The image name leads back to the index, so the table above can name what a person would
        // point at instead of a number.
        const ReaderInfo* reader = ReaderOfImage(image);
        QVERIFY(pw.panelShows(runes[reader->position]));
        QCOMPARE(int(w.State().hoverLock), 10);
        QCOMPARE(c.lblYesNo->text(), answer);
        // The pinned position gets the highlight and the rest the base colour. Spreads with a
        // single rune are left out of this check.
        if (const SpreadDefinition* s = SpreadOf(caption); s && !IsSingleRuneSpread(caption))
            for (int p = 0; p < static_cast<int>(s->positions.size()); ++p)
                QCOMPARE(c.Label(s->positions[p].label)->foreColor(),
                         p == reader->position ? s->highlight : s->base);
        // Pinned: hovering another rune changes nothing until a label or the window is crossed.
        w.PositionImage_MouseMove(SpreadOf(w.Caption()) ? SpreadOf(w.Caption())->positions[0].image : image);
        // Where the pinned position is index 0, the same image is hovered again and the reading
        // has to stay as well.
        QVERIFY(pw.panelShows(runes[reader->position]));
    }

    void digitsNeedAShownSpread() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        w.ChooseSpread(SpreadNames::RunicCross);
        // The keys come from both rows and run up to the last position of Runic Cross, 102 for the
        // sixth. All would be valid if the spread were cast.
        for (int key : {49, 50, 97, 102}) w.Command1_KeyUp(key);
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QCOMPARE(int(w.State().hoverLock), 0);
    }

    // I opens the popup near the client area's top left corner, only over a rune reading.
    // clang-format off
    void keyI_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("opens");
        QTest::newRow("reading") << "reading" << true;
        QTest::newRow("explanation") << "explanation" << false;
        QTest::newRow("quick instructions") << "instructions" << false;
        QTest::newRow("loaded description") << "description" << false;
        QTest::newRow("empty panel") << "nothing" << false;
    }
    // clang-format on
    void keyI() {
        QFETCH(QString, panel);
        QFETCH(bool, opens);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        w.show();
        // A spread loaded before, whose description box stays behind the cast.
        if (panel == QLatin1String("description"))
            QVERIFY(pw.fixture.load(SpreadNames::FiveRune, {4, 5, 6, 9, 10}, QStringLiteral("loaded")));
        // The cast comes after the load, so that rune readings can be shown while the description
        // box is still filled.
        pw.layOut(SpreadNames::FiveRune, {4, 5, 6, 9, 10});
        if (panel != QLatin1String("nothing")) w.PositionImage_MouseMove(QStringLiteral("img5RuneChal"));
        if (panel == QLatin1String("explanation")) w.Item(QStringLiteral("mnuSacrifice"))->trigger();
        if (panel == QLatin1String("instructions")) w.Item(QStringLiteral("mnuInsFiveRune"))->trigger();
        // The description box lies over a reading that is still there beneath it.
        if (panel == QLatin1String("description")) c.txtSavedDescription()->show();
        w.Command1_KeyUp(73);
        QCOMPARE(pw.opened.size(), opens ? 1 : 0);
        if (!opens) return;
        QCOMPARE(pw.opened.first().first, QStringLiteral("mnuInterpretation"));
        // The key has no mouse position to open at, so the menu gets a fixed place: 6 pixels right
        // of and below the corner of the client area, in screen coordinates.
        QCOMPARE(pw.opened.first().second, w.centralWidget()->mapToGlobal(QPoint(6, 6)));
        QCOMPARE(w.Item(QStringLiteral("mnuUpright"))->text(), QStringLiteral("Show &Reversed"));
        QCOMPARE(int(MenuPosition), 1);
        // Opening the popup by itself pins nothing; that is left to the choice of a reading.
        QCOMPARE(int(w.State().hoverLock), 0);
    }

    // clang-format off
    void keyZeroClearsThePanel_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("main row") << 48;
        QTest::newRow("keypad") << 96;
    }
    // clang-format on
    void keyZeroClearsThePanel() {
        QFETCH(int, key);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::ThreeLife, {4, 5, 6, 9, 10});
        w.PositionImage_MouseMove(QStringLiteral("imgThrLfPastInc"));
        // Instructions are opened over the reading, so the key has both a text box and a panel to
        // take away.
        w.Item(QStringLiteral("mnuInsThrLife"))->trigger();
        w.Command1_KeyUp(key);
        QVERIFY(!RuneMain::Shown(c.Picture1) && !RuneMain::Shown(c.imgIntrp));
        QVERIFY(!RuneMain::Shown(c.TextBox(QStringLiteral("txtHelpThrLife"))));
        // The lock stands at 10 after the key, so the emptied panel is not filled again by the
        // next small movement over a rune.
        QCOMPARE(int(w.State().hoverLock), 10);
    }

    void keyZeroKeepsTheHighlight() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::ThreeLife, {4, 5, 6, 9, 10});
        w.PositionImage_MouseMove(QStringLiteral("imgThrLfPastInc"));
        w.Command1_KeyUp(48);
        // The key empties the panel but leaves the hovered position's label in its highlight
        // colour.
        QCOMPARE(c.Label(QStringLiteral("lblThrLfPastInc"))->foreColor(), Colors::Red);
    }

    // H and "/" show the instructions of the spread on show, or the usage text.
    // clang-format off
    void keyH_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("box"); // empty: none
        QTest::newRow("no spread") << "Runic Cross" << false << 72 << "txtHelpUseTessivar";
        QTest::newRow("no spread, other caption") << "A loaded name" << false << 191 << "txtHelpUseTessivar";
        QTest::newRow("Runic Cross") << "Runic Cross" << true << 72 << "txtHelpRuneCross";
        QTest::newRow("Yes or No slash") << "Yes or No" << true << 191 << "txtHelpYesNo";
        QTest::newRow("Rectification") << "Rectification Spread" << true << 72 << "txtHelpRectification";
        // Runes are on show under a name that has no instructions. The usage text is not used as a
        // substitute here; it belongs to the state without a spread.
        QTest::newRow("other caption") << "A loaded name" << true << 72 << "";
    }
    // clang-format on
    void keyH() {
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        QFETCH(int, key);
        QFETCH(QString, box);
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // Command1_Click casts for whatever caption is set, so the caption has to be in place
        // before it.
        w.SetCaption(caption);
        if (shown) w.Command1_Click();
        w.Command1_KeyUp(key);
        // Without this line a misspelt name in the table would pass, as the loop below would then
        // find no box of that name and be content with none shown.
        if (!box.isEmpty()) QVERIFY(RuneMain::Shown(c.TextBox(box)));
        // Exactly the named box may be visible. An empty name matches none of them, so in that row
        // all have to be hidden.
        for (auto* b : c.TextBoxes()) QCOMPARE(RuneMain::Shown(b), b->objectName() == box);
    }

    // M opens the File popup and leaves the clipboard item as it was.
    void keyM() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        pw.layOut(SpreadNames::Odin, {3});
        // With a spread on show a right click would enable this item again. Starting from disabled
        // makes the difference between the key and the mouse visible.
        w.Item(QStringLiteral("mnuRTClipboard"))->setEnabled(false);
        w.Command1_KeyUp(77);
        QCOMPARE(pw.opened.size(), 1);
        QCOMPARE(pw.opened.first().first, QStringLiteral("mnuRTFile"));
        QVERIFY(!w.Item(QStringLiteral("mnuRTClipboard"))->isEnabled());
    }

    void keyF1RunsContents() {
        // Key 112 is F1. Both runs start from the same setup, so the lists agree only if the key
        // does what the Contents item does, windows included.
        const Setup setup = NoSpreadShown(SpreadNames::Odin);
        QCOMPARE(
            Outcome(setup, [](PopupWindow& pw) { pw.w->Command1_KeyUp(112); }),
            Outcome(setup, [](PopupWindow& pw) { pw.w->Item(QStringLiteral("mnuContents"))->trigger(); }));
    }

    // D opens a loaded description, or brings back the File menu's Details item that
    // Draw Another Rune hid.
    // clang-format off
    void keyD_data() {
        QTest::addColumn<bool>("menuItem");
        QTest::addColumn<bool>("popupItem");
        QTest::newRow("both shown") << true << true;
        QTest::newRow("menu shown") << true << false;
        QTest::newRow("popup shown") << false << true;
        QTest::newRow("none") << false << false;
    }
    // clang-format on
    void keyD() {
        QFETCH(bool, menuItem);
        QFETCH(bool, popupItem);
        // The flags are captured by value, and the same setup serves both runs below, so key and
        // menu start from equal windows.
        const Setup setup = [=](PopupWindow& pw) {
            // The description box holds a loaded spread's description under a cast.
            QVERIFY(pw.fixture.load(SpreadNames::Rectification, {2, 3, 4, 5, 6},
                                    QStringLiteral("A question\r\nand its answer")));
            pw.layOut(SpreadNames::Rectification, {2, 3, 4, 5, 6});
            // Set after the load and the cast, so that these values, and not ones left by either
            // step, are what the key meets.
            pw.w->Item(QStringLiteral("mnuSavedDetails"))->setVisible(menuItem);
            pw.w->Item(QStringLiteral("mnuRTSavedDetails"))->setVisible(popupItem);
        };
        // Key 68 is D.
        const QStringList byKey = Outcome(setup, [](PopupWindow& pw) { pw.w->Command1_KeyUp(68); });
        // The menu bar item decides first: if it is visible it runs, whatever the popup's item
        // says. If just the popup's item is visible, the menu bar item is brought back but not
        // run. With neither, nothing happens.
        const QStringList expected = Outcome(setup, [=](PopupWindow& pw) {
            if (menuItem)
                pw.w->Item(QStringLiteral("mnuSavedDetails"))->trigger();
            else if (popupItem)
                pw.w->Item(QStringLiteral("mnuSavedDetails"))->setVisible(true);
        });
        QCOMPARE(byKey, expected);
        // Compares with a fixed line as well, so that two runs which both failed to bring the item
        // back would not pass as equal. In the row "none" the item must still be missing.
        QCOMPARE(byKey.contains(QStringLiteral("mnuSavedDetails Spread &Details 1 1")),
                 menuItem || popupItem);
    }

    // After Draw Another Rune on a loaded spread, the first D brings the Details item back,
    // the second runs it.
    void keyDAfterDrawAnotherRune() {
        PopupWindow pw;
        RuneMain& w = pw.make();
        const MainControls c(w);
        // 0.25 * 41 = 10.25, so the rune drawn is 10, the state the last check looks for.
        SequenceRandom random({0.25});
        w.SetDrawRandom(&random);
        pw.layOut(SpreadNames::Rectification, {2, 3, 4, 5, 6});
        // Loading would make both items visible; here they are set by hand, so the draw has
        // something to hide.
        w.Item(QStringLiteral("mnuSavedDetails"))->setVisible(true);
        w.Item(QStringLiteral("mnuRTSavedDetails"))->setVisible(true);
        w.PositionImage_MouseMove(QStringLiteral("img5RuneOvr"));
        w.mnuDrawRune_Click();
        QVERIFY(!RuneMain::Shown(w.Item(QStringLiteral("mnuSavedDetails"))));
        w.Command1_KeyUp(68);
        QVERIFY(RuneMain::Shown(w.Item(QStringLiteral("mnuSavedDetails"))));
        // The drawn rune is still on the panel, which shows that this first D brought the item
        // back without opening the description over the reading.
        QVERIFY(pw.panelShows(10));
    }
};

// Supplies a main() with the application object that the windows, menus and clipboard need, then
// runs the test slots in the order they are declared.
QTEST_MAIN(TestPopups)
#include "test_popups.moc"
