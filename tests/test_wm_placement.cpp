// The main window's place and size under a real window manager (openbox on a private Xvfb
// of 1920 x 1080): Restore Defaults on the maximized window, and maximize, restore and
// minimize from the window manager with a close in each state, followed by the next start.
// The window manager's own answer is the truth: the X server's geometry of the window, its
// _NET_WM_STATE, and the pixels on screen.
#include <QtTest>

#include "casting/spreadlayout.h"
#include "mainwindow_fixture.h"
#include "preferences/information.h"
#include "preferences/settingsstore.h"
#include "preferences/settingswindow.h"
#include "test_helpers.h"
#include "wm_program.h"

#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <cstdio>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

X11Session* g_x11 = nullptr;

QString IdOf(const QWidget* w) { return QString::number(w->winId()); }

// Keys on the real keyboard, one chord after another, each given time to land.
void Keys(const QStringList& chords) {
    for (const QString& chord : chords) {
        g_x11->run(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
        QTest::qWait(350);
    }
}

// A real click of the pointer on a control, where the X server has it on screen.
void ClickOn(const QWidget* control) {
    const QPoint at = control->mapToGlobal(control->rect().center());
    g_x11->run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QTest::qWait(200);
    g_x11->run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(400);
}

// The window's inside as the X server has it.
QRect ServerInside(const QWidget* w) { return g_x11->innerGeometry(IdOf(w)); }

// Runs the steps on the window with that name as soon as the window manager manages it,
// while the modal loop that shows it runs. Returns a flag that says whether they ran.
std::shared_ptr<bool> WhenManaged(const QString& name, std::function<void(QWidget*)> steps) {
    auto ran = std::make_shared<bool>(false);
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (++*tries > 150) poll->deleteLater();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != name || !w->isVisible() || !g_x11->managed(IdOf(w))) continue;
            poll->stop();
            poll->deleteLater();
            // Where the window manager has put it is where the program thinks it is.
            if (!QTest::qWaitFor([w] { return ServerInside(w) == w->geometry(); }, 5000))
                qWarning("%s is not where the program thinks it is", qPrintable(name));
            QTest::qWait(300);
            *ran = true;
            steps(w);
            return;
        }
    });
    poll->start(100);
    return ran;
}

// The window manager has settled when the program's idea of the window is the X server's.
bool Settled(const RuneMain& w, bool maximized) {
    return QTest::qWaitFor(
        [&] {
            return g_x11->maximizedByWindowManager(IdOf(&w)) == maximized &&
                   ServerInside(&w) == w.geometry() && (w.WindowState() == 2) == maximized;
        },
        10000);
}

// Every control of the spread stands where the layout puts it for the window's outer size.
void CheckLayout(RuneMain& w, const QString& spread, const QSize& outer) {
    ControlPlaces places = DesignPlaces();
    LayoutSpreads(outer.width() * TwipsPerPixel, outer.height() * TwipsPerPixel, places);
    const SpreadDefinition* s = SpreadOf(spread);
    QVERIFY(s);
    for (const auto& p : s->positions) {
        for (const QString& name : {p.image, p.label}) {
            auto* control = Child(w, name);
            QVERIFY2(control, qPrintable(name));
            QCOMPARE(control->geometry(), places.value(name).toPixels());
            QVERIFY(control->isVisible());
        }
    }
    QCOMPARE(Child(w, QStringLiteral("Picture1"))->geometry(),
             places.value(QStringLiteral("Picture1")).toPixels());
    QCOMPARE(w.centralWidget()->size(), w.size() - QSize(0, w.menuBar()->height()));
}

// The share of the pixels of a rectangle of the window that the screen shows as the window
// draws itself: 1 when what is on screen is the window's own painting there.
double PaintedShare(RuneMain& w, const QRect& inside) {
    const QImage own = w.grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = w.mapToGlobal(inside.topLeft());
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, at.x(), at.y(), inside.width(), inside.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (own.size() != screen.size() || own.isNull()) return 0;
    qint64 same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) same += own.pixel(x, y) == screen.pixel(x, y);
    return double(same) / (own.width() * own.height());
}

// The main window as the splash's open timer makes and shows it, the keyboard on it.
struct MainWindow {
    MainWindowFixture fixture;
    RuneMain* w = nullptr;
    bool make() {
        w = &fixture.make();
        w->Form_Load();
        if (w->WindowState() == 2)
            w->showMaximized();
        else
            w->show();
        if (!QTest::qWaitFor([this] { return g_x11->managed(IdOf(w)); }, 10000)) return false;
        g_x11->activate(IdOf(w));
        QTest::qWait(300);
        QPushButton* cast = MainControls(*w).Command1;
        cast->setFocus();
        return QTest::qWaitFor([cast] { return cast->hasFocus(); });
    }
};

} // namespace

class TestWmPlacement : public QObject {
    Q_OBJECT

private slots:
    void init() { SettingsStore::DeleteSection(); }

    // The first start is maximized. Restore Defaults, then Cancel: the window stays
    // maximized, and the spread is laid out and painted over the whole of it; the rune
    // viewer opens by the maximized window's corner; restored by the window manager, the
    // window takes the default size, centred.
    void restoreDefaultsOnTheMaximizedWindow() {
        MainWindow mw;
        QVERIFY(mw.make());
        RuneMain& w = *mw.w;
        QVERIFY(Settled(w, true));
        Keys({QStringLiteral("alt+s"), QStringLiteral("r"), QStringLiteral("space")});
        QTRY_COMPARE(w.Caption(), QStringLiteral("Runic Cross"));
        QTRY_COMPARE(int(w.State().shown), 1);

        const auto restored = WhenManaged(QStringLiteral("Settings"), [](QWidget* settings) {
            ClickOn(Child<QPushButton>(*settings, QStringLiteral("Command4"))); // Restore Defaults
            ClickOn(Child<QPushButton>(*settings, QStringLiteral("Command2"))); // Cancel
        });
        Keys({QStringLiteral("alt+f"), QStringLiteral("r")});
        QTRY_VERIFY(*restored);
        QTRY_VERIFY(!Child(w, QStringLiteral("Settings")));
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyWindowWidth, QString()), QStringLiteral("9420"));
        QTest::qWait(1000);
        QVERIFY(Settled(w, true));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(w.frameGeometry(), screen);
        QCOMPARE(w.geometry(), QRect(0, 19, 1920, 1061));
        CheckLayout(w, QStringLiteral("Runic Cross"), w.frameGeometry().size());
        // What is on screen at the far corner is the window's own painting: the sky there.
        const QRect corner(w.width() - 400, w.height() - 300, 400, 300);
        QVERIFY(PaintedShare(w, corner) > 0.99);

        // The rune viewer opens 200 and 780 twips from the window's outer corner.
        QPoint viewerAt;
        const auto viewed = WhenManaged(QStringLiteral("Information"), [&viewerAt](QWidget* viewer) {
            viewerAt = viewer->frameGeometry().topLeft();
            Keys({QStringLiteral("Escape")});
        });
        Keys({QStringLiteral("alt+f"), QStringLiteral("v")});
        QTRY_VERIFY(*viewed);
        QCOMPARE(viewerAt, w.frameGeometry().topLeft() + QPoint(200 / 15, 780 / 15));

        // Restored by the window manager: 9420 x 7035 twips, centred, frame included.
        g_x11->setMaximized(IdOf(&w), false);
        QVERIFY(Settled(w, false));
        QTRY_COMPARE(g_x11->outerGeometry(IdOf(&w)), QRect(646, 306, 628, 469));
        QCOMPARE(w.frameGeometry(), QRect(646, 306, 628, 469));
        CheckLayout(w, QStringLiteral("Runic Cross"), QSize(628, 469));
    }

    // Maximize, restore and minimize from the window manager, a close in each state, and the
    // next start: the window keys the close stores and the window the next start opens.
    // clang-format off
    void closeInEachState_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("keys"); // Window State, Width, Height, Left, Top
        QTest::addColumn<bool>("nextMaximized");
        QTest::addColumn<QRect>("nextNormal"); // the next start's normal outer place
        const QStringList centred{"9420", "7035", "9690", "4582.5"};
        QTest::newRow("maximized") << "maximized" << (QStringList{"2"} + centred) << true
                                   << QRect(646, 306, 628, 469);
        QTest::newRow("restored and resized") << "normal" << QStringList{"0", "12000", "9000", "3000", "1500"}
                                              << false << QRect(200, 100, 800, 600);
        QTest::newRow("minimized") << "minimized" << (QStringList{"0"} + centred) << false
                                   << QRect(646, 306, 628, 469);
    }
    // clang-format on
    void closeInEachState() {
        QFETCH(QString, state);
        QFETCH(QStringList, keys);
        QFETCH(bool, nextMaximized);
        QFETCH(QRect, nextNormal);
        const QStringList names{QStringLiteral("Window State"), QStringLiteral("Window Width"),
                                QStringLiteral("Window Height"), QStringLiteral("Window Left"),
                                QStringLiteral("Window Top")};
        WindowManagedProgram program(*g_x11);
        QVERIFY(program.start());
        QString id = program.waitForWindow(QStringLiteral("Odins Rune"));
        QVERIFY(!id.isEmpty());
        QTRY_VERIFY(g_x11->maximizedByWindowManager(id));
        if (state == QLatin1String("normal")) {
            // Restored, then moved and sized to an outer 800 x 600 at 200, 100.
            g_x11->setMaximized(id, false);
            QTRY_VERIFY(!g_x11->maximizedByWindowManager(id));
            QTRY_COMPARE(g_x11->outerGeometry(id).size(), QSize(628, 469));
            const QSize frame = g_x11->outerGeometry(id).size() - g_x11->innerGeometry(id).size();
            const QSize innerSize = QSize(800, 600) - frame;
            g_x11->run(QStringLiteral("xdotool"),
                       {QStringLiteral("windowsize"), QStringLiteral("--sync"), id,
                        QString::number(innerSize.width()), QString::number(innerSize.height())});
            // The window's own corner goes where the frame leaves it.
            const QPoint corner =
                QPoint(200, 100) + program.insideOf(id) - g_x11->outerGeometry(id).topLeft();
            g_x11->run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), id,
                                                   QString::number(corner.x()), QString::number(corner.y())});
            QTRY_COMPARE(g_x11->outerGeometry(id), QRect(200, 100, 800, 600));
        } else if (state == QLatin1String("minimized")) {
            g_x11->minimize(id);
            QTRY_VERIFY(g_x11->wmState(id).contains(QLatin1String("HIDDEN")));
        }
        QTest::qWait(500);
        // The close a task bar or the window manager sends; a minimized window has no keyboard.
        g_x11->askWindowManagerToClose(id);
        QVERIFY2(program.endsWithin(10000), "the program did not end");
        QStringList stored;
        for (const QString& name : names) stored << program.stored(name);
        QCOMPARE(stored, keys);

        // The next start, from the same store.
        WindowManagedProgram next(*g_x11);
        QVERIFY(next.start({{names[0], keys[0]},
                            {names[1], keys[1]},
                            {names[2], keys[2]},
                            {names[3], keys[3]},
                            {names[4], keys[4]}}));
        id = next.waitForWindow(QStringLiteral("Odins Rune"));
        QVERIFY(!id.isEmpty());
        QTest::qWait(800);
        QCOMPARE(g_x11->maximizedByWindowManager(id), nextMaximized);
        if (nextMaximized) {
            QCOMPARE(g_x11->outerGeometry(id), QRect(0, 0, 1920, 1080));
            g_x11->setMaximized(id, false);
            QTRY_VERIFY(!g_x11->maximizedByWindowManager(id));
        }
        QTRY_COMPARE(g_x11->outerGeometry(id), nextNormal);
    }
};

// The window manager runs on a private X server, and the test's own windows are on it.
int main(int argc, char** argv) {
    X11Session x11;
    if (!x11.start(QStringLiteral("1920x1080x24"))) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    if (!x11.startWindowManager()) {
        std::fprintf(stderr, "openbox could not be started\n");
        return 1;
    }
    g_x11 = &x11;
    qputenv("DISPLAY", x11.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestWmPlacement test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_wm_placement.moc"
