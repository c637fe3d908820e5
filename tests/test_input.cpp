// Real key presses and pointer events on the shown main window: menus opened from the
// keyboard, the "Cast Runes" button and the reading panel, and the answer fade.
#include "editor/spreadeditor.h"
#include "mainwindow_fixture.h"
#include "test_helpers.h"
#include "x11_session.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <cstdio>

using namespace tessivar;
using tessivar::testing::MainControls;
using tessivar::testing::MainWindowFixture;

namespace {

tessivar::testing::X11Session* g_x11 = nullptr;

// Keys pressed and let go on the real X server, one xdotool step after another ("keydown
// shift", "key 1"), each given time to reach the window: events with the scan codes of
// the keys, as a keyboard makes them.
void RealKeys(const QList<QStringList>& steps) {
    for (const QStringList& step : steps) {
        g_x11->run(QStringLiteral("xdotool"), step);
        QTest::qWait(150);
    }
}

// A shown main window with "Cast Runes" holding the focus, as after start.
struct ShownWindow {
    MainWindowFixture fixture;
    RuneMain* w = nullptr;

    bool make() {
        w = &fixture.make();
        w->Form_Load();
        w->showNormal();
        if (!QTest::qWaitForWindowExposed(w)) return false;
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w)) return false;
        // The X server's keyboard goes to the window too, for keys typed on it.
        g_x11->run(QStringLiteral("xdotool"),
                   {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(w->winId())});
        QPushButton* cast = MainControls(*w).Command1;
        cast->setFocus();
        return QTest::qWaitFor([cast] { return cast->hasFocus(); });
    }

    // Chooses a spread through the menu bar and casts it with a click on "Cast Runes".
    void castThroughTheMenu(const QString& spreadItem) {
        w->Item(spreadItem)->trigger();
        QTest::mouseClick(MainControls(*w).Command1, Qt::LeftButton);
    }

    // A menu of the menu bar opened with Alt and its access key, then an item chosen with the
    // item's access key. The popup takes the press and closes on it; the release goes to
    // whatever holds the focus then, as it does on a real keyboard.
    bool chooseByKeys(Qt::Key menuKey, Qt::Key itemKey) {
        QTest::keyClick(w, menuKey, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        if (!qobject_cast<QMenu*>(popup)) return false;
        QTest::keyPress(popup, itemKey);
        if (QApplication::activePopupWidget()) return false;
        QWidget* focus = QApplication::focusWidget();
        QTest::keyRelease(focus ? focus : static_cast<QWidget*>(w), itemKey);
        QApplication::processEvents();
        return true;
    }
};

} // namespace

class TestInput : public QObject {
    Q_OBJECT

private slots:
    // The release of a menu item's access key is the menu's, not a key command of the
    // window: a loaded description must not replace the Foundation explanation.
    void menuAccessKeyReleaseIsNotACommand() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        // A loaded spread: its description is available and pinned on the panel.
        QVERIFY(sw.fixture.load(SpreadNames::RunicCross, {2, 3, 4, 5, 6, 7},
                                QStringLiteral("\r\nA loaded description")));
        QCOMPARE(int(w.State().hoverLock), 10);
        QVERIFY(RuneMain::Shown(c.txtSavedDescription()));
        c.Command1->setFocus();
        QVERIFY(sw.chooseByKeys(Qt::Key_P, Qt::Key_D));
        QCOMPARE(c.lblRuneName->text(), QStringLiteral("Foundation"));
        QVERIFY(RuneMain::Shown(c.lblInterp));
        QVERIFY(!RuneMain::Shown(c.txtSavedDescription()));
    }

    // A digit typed with Shift let go before the digit: the press reads "#", the release
    // "3", and they are one key all the same. The keys come from the X server, with their
    // scan codes, as a keyboard sends them.
    void shiftedDigitIsOneKey() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        sw.castThroughTheMenu(QStringLiteral("mnuRuneCrs"));
        c.Command1->setFocus();
        QTRY_VERIFY(c.Command1->hasFocus());
        RealKeys({{QStringLiteral("key"), QStringLiteral("1")}});
        QTRY_COMPARE(c.lblInterp->text(), RuneInterpretations[w.State().runes[0]]);
        RealKeys({{QStringLiteral("keydown"), QStringLiteral("shift")},
                  {QStringLiteral("keydown"), QStringLiteral("3")},
                  {QStringLiteral("keyup"), QStringLiteral("shift")},
                  {QStringLiteral("keyup"), QStringLiteral("3")}});
        QTRY_COMPARE(c.lblInterp->text(), RuneInterpretations[w.State().runes[2]]);
        QCOMPARE(c.lblMeaning->text(), RuneKeywords[w.State().runes[2]]);
        QCOMPARE(c.Label(QStringLiteral("lblRcFuture"))->foreColor(),
                 SpreadOf(SpreadNames::RunicCross)->highlight);
        QCOMPARE(int(w.State().hoverLock), 10);
        // Shift held until after the digit acts the same.
        RealKeys({{QStringLiteral("key"), QStringLiteral("shift+2")}});
        QTRY_COMPARE(c.lblInterp->text(), RuneInterpretations[w.State().runes[1]]);
    }

    // The same in the spread editor: on the Runic Cross tab the 3 key typed so chooses the
    // third box.
    void shiftedDigitIsOneKeyInTheEditor() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        // The steps run while the editor's modal loop runs, and always end with Cancel.
        bool opened = false, selected = false, listHasFocus = false;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<SpreadEditor*>(QApplication::activeModalWidget());
            if (!editor) return;
            opened = QTest::qWaitForWindowActive(editor);
            g_x11->run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                   QString::number(editor->winId())});
            editor->SetTab(3);
            editor->SSTab1->setFocus();
            if (QTest::qWaitFor([&] { return editor->SSTab1->hasFocus(); }))
                RealKeys({{QStringLiteral("keydown"), QStringLiteral("shift")},
                          {QStringLiteral("keydown"), QStringLiteral("3")},
                          {QStringLiteral("keyup"), QStringLiteral("shift")},
                          {QStringLiteral("keyup"), QStringLiteral("3")}});
            selected = QTest::qWaitFor([&] { return editor->IsSelected(3, 2); }, 2000);
            listHasFocus = editor->List1->hasFocus();
            editor->Command2->click();
        });
        w.Item(QStringLiteral("mnuSpreadEditor"))->trigger();
        QVERIFY(opened);
        QVERIFY(selected);
        QVERIFY(listHasFocus);
    }

    // Help > Quick Instructions > Using Tessivar from the keyboard: the box is made at that
    // moment, and it shows on the reading panel, over its parchment, holding its text.
    void quickInstructionsByKeysShowTheirBox() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        QVERIFY(!w.findChild<TextBoxControl*>(QStringLiteral("txtHelpUseTessivar")));
        QTest::keyClick(c.Command1, Qt::Key_H, Qt::AltModifier);
        QWidget* help = QApplication::activePopupWidget();
        QVERIFY(qobject_cast<QMenu*>(help));
        QTest::keyClick(help, Qt::Key_Q);
        QWidget* instructions = QApplication::activePopupWidget();
        QVERIFY(qobject_cast<QMenu*>(instructions) && instructions != help);
        QTest::keyClick(instructions, Qt::Key_U);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        auto* box = w.findChild<TextBoxControl*>(QStringLiteral("txtHelpUseTessivar"));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->parentWidget(), c.Picture1);
        QVERIFY(box->toPlainText().contains(QStringLiteral("Tessivar")));
        QCOMPARE(c.Picture1->childAt(box->geometry().center()), box->viewport());
    }

    // Help > Info from the keyboard with a reading shown opens the version box only.
    void infoByKeysOpensNoPopup() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        QList<QMenu*>& popups = sw.fixture.popups;
        sw.castThroughTheMenu(QStringLiteral("mnuThrRune"));
        c.Command1->setFocus();
        QTest::keyClick(c.Command1, Qt::Key_1); // a reading pinned by its key
        QVERIFY(RuneMain::Shown(c.imgIntrp));
        popups.clear();
        QVERIFY(sw.chooseByKeys(Qt::Key_H, Qt::Key_I));
        QVERIFY(popups.isEmpty());
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("TimerForm")) top->close();
    }

    // Draw Another Rune chosen with its access key in the real popup: the key's release does
    // not bring File > "Spread Details" back.
    void drawAnotherRuneByKeyKeepsDetailsHidden() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        QVERIFY(sw.fixture.load(SpreadNames::Rectification, {2, 3, 4, 5, 6},
                                QStringLiteral("\r\nA loaded description")));
        w.Form_MouseMove(); // the description's pin let go
        c.Command1->setFocus();
        QTest::keyClick(c.Command1, Qt::Key_1); // position 0 read and pinned
        // The popup opens for real on the key I, and D chooses Draw Another Rune in it.
        Seams().popup = [](QMenu* menu, const QPoint& pos) { menu->exec(pos); };
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            QTest::keyPress(QApplication::activePopupWidget(), Qt::Key_D);
            chosen = !QApplication::activePopupWidget();
        });
        QTest::keyClick(c.Command1, Qt::Key_I);
        QVERIFY(chosen);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyRelease(focus ? focus : static_cast<QWidget*>(&w), Qt::Key_D);
        QApplication::processEvents();
        QVERIFY(!RuneMain::Shown(w.Item(QStringLiteral("mnuSavedDetails"))));
        QVERIFY(RuneMain::Shown(w.Item(QStringLiteral("mnuRTSavedDetails"))));
    }

    // The keys themselves still act when "Cast Runes" takes both press and release.
    void keysOnTheButtonStillAct() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        sw.castThroughTheMenu(QStringLiteral("mnuRuneCrs"));
        c.Command1->setFocus();
        QTest::keyClick(c.Command1, Qt::Key_2);
        QCOMPARE(c.lblRuneName->text(), RuneNames[w.State().runes[1]]);
        QCOMPARE(int(w.State().hoverLock), 10);
        QTest::keyClick(c.Command1, Qt::Key_0);
        QVERIFY(!RuneMain::Shown(c.Picture1));
        // A key held and released with the focus on the button counts once, on release.
        QTest::keyPress(c.Command1, Qt::Key_H);
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QTest::keyRelease(c.Command1, Qt::Key_H);
        QVERIFY(RuneMain::Shown(c.TextBox(QStringLiteral("txtHelpRuneCross"))));
    }

    // A move over "Cast Runes" is the button's: it does not release a pinned reading.
    void moveOverTheButtonKeepsThePin() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        sw.castThroughTheMenu(QStringLiteral("mnuRuneCrs"));
        w.Item(QStringLiteral("mnuFoundation"))->trigger();
        QCOMPARE(int(w.State().hoverLock), 10);
        QTest::mouseMove(c.Command1, QPoint(5, 5));
        QTest::mouseMove(c.Command1, QPoint(20, 10));
        QTest::qWait(100);
        QCOMPARE(int(w.State().hoverLock), 10);
        // The bare window does release it.
        QWidget* surface = w.centralWidget();
        QTest::mouseMove(surface, QPoint(surface->width() / 2, 4));
        QTRY_COMPARE(int(w.State().hoverLock), 0);
    }

    // The File popup opens over the bare window only, not over "Cast Runes" or the panel's
    // uncovered edge.
    // clang-format off
    void rightClickOpensTheFilePopupOnlyOverTheWindow_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("opens");
        QTest::newRow("bare window") << "surface" << true;
        QTest::newRow("Cast Runes") << "Command1" << false;
        QTest::newRow("panel's right edge") << "panel right" << false;
        QTest::newRow("panel's bottom edge") << "panel bottom" << false;
    }
    // clang-format on
    void rightClickOpensTheFilePopupOnlyOverTheWindow() {
        QFETCH(QString, where);
        QFETCH(bool, opens);
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        sw.castThroughTheMenu(QStringLiteral("mnuOdin"));
        w.Item(QStringLiteral("mnuInsOdin"))->trigger(); // the panel is open
        QWidget* target = nullptr;
        QPoint at;
        if (where == QLatin1String("surface")) {
            target = w.centralWidget();
            at = QPoint(target->width() / 2, 4);
        } else if (where == QLatin1String("Command1")) {
            target = c.Command1;
            at = QPoint(10, 10);
        } else {
            target = c.Picture1;
            const QRect covered = c.imgReadBak->geometry();
            at = where.endsWith(QLatin1String("right")) ? QPoint(covered.right() + 2, covered.height() / 2)
                                                        : QPoint(covered.width() / 2, covered.bottom() + 2);
            QVERIFY(c.Picture1->rect().contains(at));
            QCOMPARE(c.Picture1->childAt(at), nullptr);
        }
        sw.fixture.popups.clear();
        QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, at);
        QCOMPARE(sw.fixture.popups.size(), opens ? 1 : 0);
        if (opens) QCOMPARE(sw.fixture.popups.first()->objectName(), QStringLiteral("mnuRTFile"));
    }

    // Another spread chosen while the answer fades in ends the fade: the answer does not come
    // back on the new spread, and "Cast Runes" can be pressed at once.
    void choosingASpreadEndsTheAnswerFade() {
        ShownWindow sw;
        QVERIFY(sw.make());
        RuneMain& w = *sw.w;
        const MainControls c(w);
        sw.castThroughTheMenu(QStringLiteral("mnuYesNo"));
        QVERIFY(c.TimerYesNo->isActive());
        QVERIFY(!c.Command1->isEnabled());
        QTest::qWait(200);
        w.Item(QStringLiteral("mnuThrRune"))->trigger();
        QVERIFY(!c.TimerYesNo->isActive());
        QVERIFY(c.Command1->isEnabled());
        QTest::qWait(400);
        QVERIFY(!RuneMain::Shown(c.lblYesNo));
        // A cast of the new spread shows no answer under it either.
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        QTest::qWait(400);
        QVERIFY(!RuneMain::Shown(c.lblYesNo));
        // And a full fade still runs its course on a Yes or No cast, from its start: the
        // answer waits its fifteen ticks again.
        sw.castThroughTheMenu(QStringLiteral("mnuYesNo"));
        QTest::qWait(50);
        QVERIFY(!RuneMain::Shown(c.lblYesNo));
        QTRY_VERIFY_WITH_TIMEOUT(!c.TimerYesNo->isActive(), 3000);
        QVERIFY(RuneMain::Shown(c.lblYesNo));
        QVERIFY(c.Command1->isEnabled());
    }
};

// These run on a private X server: which window holds the keyboard after a menu closes, and
// where the pointer's events go, are the window system's answers, not a test double's.
int main(int argc, char** argv) {
    tessivar::testing::X11Session x11;
    if (!x11.start()) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    g_x11 = &x11;
    qputenv("DISPLAY", x11.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestInput test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_input.moc"
