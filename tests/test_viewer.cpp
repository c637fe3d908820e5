// The rune viewer borrowing the main window's large rune and reading panel.
#include "casting/windows.h"
#include "editor/spreadeditor.h"
#include "mainwindow_fixture.h"
#include "preferences/information.h"
#include "test_helpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tessivar;
using tessivar::testing::MainControls;
using tessivar::testing::MainWindowFixture;

// Opens the rune viewer over a main window and checks both sides of the loan: what the viewer
// shows there while it is open, and what the main window has back once it closes. The main window
// is made anew before each test. withViewer opens the dialog by its menu item and runs a test's
// steps inside it, and those steps end by closing the viewer. verifyShows reads the result from
// the main window, since the viewer puts its rune into position 0 of that window's state.
class TestViewer : public QObject {
    Q_OBJECT

    MainWindowFixture fx;
    // Borrowed from the fixture: init sets it before each test and cleanup resets the fixture's
    // window after it, so the pointer is of use only between the two.
    RuneMain* mw = nullptr;

    // Opens the viewer from the File menu; on screen first when the steps need a real popup.
    void withViewer(const std::function<void(Information&)>& steps, bool exposed = false) {
        // A failed check here returns from this helper only; the calling test then goes on to its
        // own checks.
        QVERIFY(tessivar::testing::WithModal<Information>(*mw, QStringLiteral("mnuView"), steps, exposed));
    }

    // The spread has to be chosen first, because the click casts whichever spread is current.
    void cast(const QString& spread) {
        mw->ChooseSpread(spread);
        mw->Command1_Click();
    }

    // The reading of state s is on show in the large rune and the panel.
    void verifyShows(int s) {
        // State, picture and texts are checked separately, so a right rune number with a stale
        // picture or name still fails. Position 0 is compared because the viewer shows its rune
        // there.
        const MainControls c(*mw);
        QCOMPARE(int(mw->State().runes[0]), s);
        QVERIFY(RuneMain::Shown(c.imgRune1));
        QVERIFY(SamePicture(c.imgRune1->picture(), Image1[s]));
        QVERIFY(RuneMain::Shown(c.Picture1));
        QCOMPARE(c.lblRuneName->text(), RuneNames[s]);
        QCOMPARE(c.lblMeaning->text(), RuneKeywords[s]);
    }

    // Where the viewer's outer top left corner belongs: 200 twips right of and 780 twips below
    // the main window's outer top left corner, as its frame stands on the screen, at 15
    // twips a pixel.
    QPoint OuterCornerPlace() const {
        // 200 / 15 is 13.33 and rounds to 13, so it is divided as a double; 780 / 15 is exactly 52
        // and needs no rounding.
        return mw->frameGeometry().topLeft() + QPoint(qRound(200 / 15.0), 780 / 15);
    }

private slots:
    void init() {
        // The fixture outlives the single test, so messages gathered by an earlier one are dropped
        // here.
        fx.messages.clear();
        mw = &fx.make();
        // The caption names the spread in play, as ChooseSpread also leaves it, so a test that
        // chooses none runs on Odin.
        mw->SetCaption(SpreadNames::Odin);
        mw->show();
        // The window must really be on screen, since the viewer's place is worked out from its
        // frame.
        QVERIFY(QTest::qWaitForWindowExposed(mw));
    }
    void cleanup() { fx.window.reset(); }

    void listIsTheSortedRuneList() {
        withViewer([&](Information& v) {
            const auto& list = SortedRuneList();
            QCOMPARE(v.Combo1->count(), RuneListCount);
            for (int i = 0; i < RuneListCount; ++i) {
                QCOMPARE(v.Combo1->itemText(i), list[i].text);
                // The item data carries the rune state, which differs from the row: row 0 holds
                // state 9 and row 12 holds state 1.
                QCOMPARE(v.Combo1->itemData(i).toInt(), int(list[i].state));
            }
            v.Command1->click();
        });
    }

    // The viewer follows the main window wherever it stands, frame and all.
    // clang-format off
    void placeFollowsTheMainWindow_data() {
        QTest::addColumn<QPoint>("place");
        // Two places, so that a viewer opening at one fixed spot cannot pass both rows.
        QTest::newRow("near the corner of the screen") << QPoint(7, 5);
        QTest::newRow("further in") << QPoint(137, 91);
    }
    // clang-format on
    void placeFollowsTheMainWindow() {
        QFETCH(QPoint, place);
        mw->move(place);
        // The window system may move the frame a little later than the call, so the place is
        // waited for before the viewer opens.
        QTRY_COMPARE(mw->frameGeometry().topLeft(), place);
        withViewer([&](Information& v) {
            // 200 / 15 pixels, 13 when rounded, and 780 / 15, 52.
            QCOMPARE(v.frameGeometry().topLeft(), place + QPoint(13, 52));
            v.Command1->click();
        });
    }

    // clang-format off
    void overACastRunicCross_data() {
        QTest::addColumn<QString>("how");
        // Each way of closing must give the main window back in the same condition, so the checks
        // after the viewer are shared by all rows.
        QTest::newRow("Close") << "button";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    // clang-format on
    void overACastRunicCross() {
        const MainControls c(*mw);
        QFETCH(QString, how);
        cast(SpreadNames::RunicCross);
        // A copy, not a reference: the viewer overwrites position 0 of the live array while it is
        // open.
        const std::array<RuneState, 41> before = mw->State().runes;
        const SpreadDefinition* cross = SpreadOf(SpreadNames::RunicCross);
        withViewer([&](Information& v) {
            QCOMPARE(v.windowTitle(), QStringLiteral("View the Runes"));
            QCOMPARE(v.size(), QSize(245, 62));
            QCOMPARE(v.frameGeometry().topLeft(), OuterCornerPlace());
            QCOMPARE(v.Combo1->currentText(), QStringLiteral("Select a Rune"));
            // "Select a Rune" is only text in the edit field. No entry is current and the list
            // keeps its 41 runes.
            QCOMPARE(v.Combo1->currentIndex(), -1);
            QCOMPARE(v.Combo1->count(), 41);
            QVERIFY(!c.Command1->isEnabled());
            QVERIFY(!mw->Item(QStringLiteral("mnuSpread"))->isEnabled());
            // The count of shown runes is already 1 before a rune is picked, although the cross's
            // own images are all hidden.
            QCOMPARE(int(mw->State().shown), 1);
            for (const auto& p : cross->positions) QVERIFY(!RuneMain::Shown(c.Image(p.image)));
            v.Combo1->setEditText(QStringLiteral("Odin"));
            verifyShows(24);
            if (how == QLatin1String("button"))
                v.Command1->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(&v, Qt::Key_Escape);
            else
                v.close();
        });
        // Position 0 held 24 while Odin was on show, so p = 0 is where the cast rune has to be put
        // back.
        for (int p = 0; p < 6; ++p) QCOMPARE(mw->State().runes[p], before[p]);
        for (int p = 0; p < 6; ++p) {
            const auto& pos = cross->positions[static_cast<std::size_t>(p)];
            QVERIFY(RuneMain::Shown(c.Image(pos.image)));
            // The picture is compared with the rune saved before the viewer opened, so both the
            // state and what is drawn from it must have returned.
            QVERIFY(SamePicture(c.Image(pos.image)->picture(), Image1[before[p]]));
            QVERIFY(RuneMain::Shown(c.Label(pos.label)));
            QCOMPARE(c.Label(pos.label)->foreColor(), cross->base);
        }
        QVERIFY(!RuneMain::Shown(c.imgRune1));
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QVERIFY(c.Command1->isEnabled());
        QVERIFY(mw->Item(QStringLiteral("mnuSpread"))->isEnabled());
        // The global pointer to the viewer must be empty again after closing.
        QVERIFY(!Windows::Information);
    }

    // clang-format off
    void typedNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("lower case reversed") << "fehu (reversed)" << 32 << "Fehu (Reversed)";
        QTest::newRow("capitals") << "ODIN" << 24 << "Odin";
        // -1 stands for text that matches no whole name. "feh" begins Fehu, yet it is neither
        // completed nor shown.
        QTest::newRow("first letters only") << "feh" << -1 << "feh";
        QTest::newRow("no rune") << "Thor" << -1 << "Thor";
    }
    // clang-format on
    void typedNames() {
        QFETCH(QString, typed);
        QFETCH(int, state);
        QFETCH(QString, boxText);
        withViewer([&](Information& v) {
            // Jera gives a known starting point: text that names no rune must leave state 12 on
            // show, while a match replaces it.
            v.Combo1->setEditText(QStringLiteral("Jera"));
            verifyShows(12);
            // A whole text at once, as pasted.
            v.Combo1->setEditText(typed);
            QCOMPARE(v.TypedName, typed.toLower());
            QCOMPARE(v.Combo1->currentText(), boxText);
            verifyShows(state < 0 ? 12 : state);
            // A match takes the list's spelling and is left selected: "fehu (reversed)" becomes
            // "Fehu (Reversed)" and shows 32.
            if (state >= 0) QCOMPARE(v.Combo1->lineEdit()->selectedText(), boxText);
            v.Command1->click();
        });
    }

    void typingKeyByKey() {
        const MainControls c(*mw);
        withViewer([&](Information& v) {
            QLineEdit* edit = v.Combo1->lineEdit();
            // With everything selected, the first key replaces the prompt text instead of being
            // added to it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("i"));
            QCOMPARE(v.Combo1->currentText(), QStringLiteral("i"));
            QVERIFY(!RuneMain::Shown(c.imgRune1));
            QTest::keyClicks(edit, QStringLiteral("sa"));
            QCOMPARE(v.Combo1->currentText(), QStringLiteral("Isa"));
            verifyShows(22);
            // No longer name begins with Isa: the found name is selected, so the next key
            // starts a new name.
            QTest::keyClicks(edit, QStringLiteral("uruz"));
            // Had Isa not been selected, the box would now read "Isauruz".
            QCOMPARE(v.Combo1->currentText(), QStringLiteral("Uruz"));
            verifyShows(4);
            // Uruz can still grow into its reversed entry, so typing goes on.
            QVERIFY(edit->selectedText().isEmpty());
            QTest::keyClicks(edit, QStringLiteral(" (reversed)"));
            QCOMPARE(v.Combo1->currentText(), QStringLiteral("Uruz (Reversed)"));
            // The reversed state is no fixed step from the upright one: Uruz goes from 4 to 28,
            // but Fehu from 10 to 32. Take such numbers from the list, not from a sum.
            verifyShows(28);
            v.Command1->click();
        });
    }

    // clang-format off
    void typedKeyByKey_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("state"); // -1: nothing new shown
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<bool>("selected");
        // The fourth key already completes Fehu and respells it. That text stays unselected, so
        // the remaining keys are added to it and the row ends at 32.
        QTest::newRow("lower case reversed") << "fehu (reversed)" << 32 << "Fehu (Reversed)" << true;
        QTest::newRow("capitals") << "ODIN" << 24 << "Odin" << true;
        QTest::newRow("a name no longer one begins with") << "Isa" << 22 << "Isa" << true;
        QTest::newRow("a name that goes on") << "fehu" << 10 << "Fehu" << false;
        QTest::newRow("first letters only") << "feh" << -1 << "feh" << false;
    }
    // clang-format on
    void typedKeyByKey() {
        const MainControls c(*mw);
        QFETCH(QString, typed);
        QFETCH(int, state);
        QFETCH(QString, boxText);
        QFETCH(bool, selected);
        withViewer([&](Information& v) {
            QLineEdit* edit = v.Combo1->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QCOMPARE(v.Combo1->currentText(), boxText);
            QCOMPARE(edit->selectedText(), selected ? boxText : QString());
            if (state < 0) {
                // No rune was shown beforehand, unlike in typedNames, so an unfinished name leaves
                // the large rune hidden.
                QVERIFY(!RuneMain::Shown(c.imgRune1));
                QCOMPARE(v.Combo1->currentIndex(), -1);
            } else {
                verifyShows(state);
                // The found name is the box's current entry too.
                QCOMPARE(v.Combo1->itemData(v.Combo1->currentIndex()).toInt(), state);
            }
            v.Command1->click();
        });
    }

    // Down after a typed name goes on from that name, in the closed box and in the open list.
    // clang-format off
    void downAfterATypedName_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("closed box") << false;
        QTest::newRow("open list") << true;
    }
    // clang-format on
    void downAfterATypedName() {
        QFETCH(bool, open);
        withViewer(
            [&](Information& v) {
                v.Combo1->setFocus();
                QLineEdit* edit = v.Combo1->lineEdit();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("Fehu"));
                verifyShows(10);
                // An open list takes the keys itself, so the Down key goes to its view; in the
                // closed box it goes to the combo box.
                QWidget* receiver = v.Combo1;
                if (open) {
                    QTest::keyClick(v.Combo1, Qt::Key_F4);
                    QTRY_VERIFY(v.Combo1->view()->isVisible());
                    receiver = v.Combo1->view();
                }
                QTest::keyClick(receiver, Qt::Key_Down);
                // 32 follows Fehu in the list. Had typing not moved the current entry, Down would
                // have started from the top and shown 9.
                verifyShows(32);
                QCOMPARE(v.Combo1->currentText(), QStringLiteral("Fehu (Reversed)"));
                v.Combo1->hidePopup();
                v.Command1->click();
            },
            true);
    }

    // In the open list each entry an arrow key reaches is shown at once; the pointer passing
    // over the entries only highlights them.
    void arrowKeysInTheOpenList() {
        const MainControls c(*mw);
        withViewer(
            [&](Information& v) {
                v.Combo1->setFocus();
                QTest::keyClick(v.Combo1, Qt::Key_Down, Qt::AltModifier);
                QAbstractItemView* view = v.Combo1->view();
                QTRY_VERIFY(view->isVisible());
                // Opening the list alone must not pick an entry.
                QVERIFY(!RuneMain::Shown(c.imgRune1));
                QTest::keyClick(view, Qt::Key_Down); // the first entry, nothing skipped
                verifyShows(9);
                QTest::keyClick(view, Qt::Key_Down);
                verifyShows(31);
                QTest::keyClick(view, Qt::Key_Down);
                verifyShows(2);
                QTest::keyClick(view, Qt::Key_Up);
                verifyShows(31);
                QCOMPARE(v.Combo1->currentText(), QStringLiteral("Algiz (Reversed)"));
                // Row 12 is Gebo. visualRect gives viewport coordinates, which is why the mouse
                // move is sent to the viewport.
                const QRect gebo = view->visualRect(view->model()->index(12, 0));
                QTest::mouseMove(view->viewport(), gebo.center());
                verifyShows(31);
                // Enter takes the highlighted entry.
                QTest::keyClick(view, Qt::Key_Return);
                QTRY_VERIFY(!view->isVisible());
                // State 1 is Gebo, the entry under the pointer, not the 31 last reached by key.
                verifyShows(1);
                v.Command1->click();
            },
            true);
    }

    void arrowKeysStepThroughTheList() {
        withViewer([&](Information& v) {
            v.Combo1->setFocus();
            // With no current entry, the first Down lands on row 0 rather than skipping to row 1.
            QTest::keyClick(v.Combo1, Qt::Key_Down);
            verifyShows(9);
            QTest::keyClick(v.Combo1, Qt::Key_Down);
            verifyShows(31);
            QTest::keyClick(v.Combo1, Qt::Key_Up);
            verifyShows(9);
            v.Command1->click();
        });
    }

    // clang-format off
    void yesOrNoFadesAgain_data() {
        QTest::addColumn<bool>("cast");
        QTest::newRow("cast") << true;
        QTest::newRow("chosen, not cast") << false;
    }
    // clang-format on
    void yesOrNoFadesAgain() {
        const MainControls c(*mw);
        QFETCH(bool, cast);
        if (cast) {
            // The fetched bool hides the method of the same name, so the call needs this.
            this->cast(SpreadNames::YesNo);
            // Let the first fade end.
            QTRY_VERIFY(!c.TimerYesNo->isActive());
        } else {
            mw->ChooseSpread(SpreadNames::YesNo);
            // Position 0 holds a rune while nothing is shown: the spread editor's pick of
            // "Mannaz (Reversed)", cancelled.
            QVERIFY(tessivar::testing::WithModal<SpreadEditor>(*mw, QStringLiteral("mnuSpreadEditor"),
                                                               [](SpreadEditor& e) {
                                                                   e.Box_Click(0, 0);
                                                                   // Row 22 is state 25, which stays in position 0
                                                                   // after the cancel.
                                                                   e.SetListIndex(22);
                                                                   e.Command2_Click();
                                                               }));
            QCOMPARE(mw->Caption(), SpreadNames::YesNo);
            QCOMPARE(int(mw->State().runes[0]), 25);
            QCOMPARE(int(mw->State().shown), 0);
        }
        // Kept before the viewer opens, because Gebo puts 1 into position 0.
        const int rune = mw->State().runes[0];
        withViewer([&](Information& v) {
            v.Combo1->setEditText(QStringLiteral("Gebo"));
            verifyShows(1);
            v.Command1->click();
        });
        QCOMPARE(int(mw->State().runes[0]), rune);
        QVERIFY(!RuneMain::Shown(c.lblYesNo));
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QVERIFY(c.Command1->isEnabled());
        if (cast) {
            QVERIFY(RuneMain::Shown(c.imgRune1));
            QVERIFY(SamePicture(c.imgRune1->picture(), Image1[rune]));
            // The fade starts again from black. Colour and text are checked before the first QTRY
            // below, which runs the event loop and lets the timer change the label.
            QCOMPARE(c.lblYesNo->foreColor(), Colors::Black);
            const QString answer = IsUprightReversible(rune) ? QStringLiteral("Yes")
                                   : IsReversed(rune)        ? QStringLiteral("No")
                                                             : QStringLiteral("Draw another Rune");
            QCOMPARE(c.lblYesNo->text(), answer);
            // The first fade had ended before the viewer opened, so a running timer now means that
            // closing started a new one.
            QVERIFY(c.TimerYesNo->isActive());
            QTRY_VERIFY(RuneMain::Shown(c.lblYesNo));
            // Cast Runes stays usable during this fade.
            QVERIFY(c.Command1->isEnabled());
            QTRY_VERIFY(!c.TimerYesNo->isActive());
        } else {
            // Position 0 holds 25 again, but nothing had been shown, so neither the rune nor its
            // answer may appear.
            QVERIFY(!RuneMain::Shown(c.imgRune1));
            QVERIFY(!c.TimerYesNo->isActive());
            QCOMPARE(int(mw->State().shown), 0);
        }
    }
};

// Makes the application and runs each private slot, with init and cleanup around every data row,
// so rows share no window.
QTEST_MAIN(TestViewer)
#include "test_viewer.moc"
