// The about window: its stars, gliding pictures, links and version, and the version box.
#include "casting/timerform.h"
#include "casting/version.h"
#include "casting/windows.h"
#include "catalogue/cast.h"
#include "mainwindow_fixture.h"
#include "preferences/helpinfo.h"
#include "preferences/weblinks.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tessivar;
using tessivar::testing::MainWindowFixture;
using tessivar::testing::MoveOver;

// A new main window is made by init for each test, and the about window and the version box are
// opened through that window's menu items and then found through the global Windows pointers.
// Animation is tested by calling the timer handlers directly, and links and buttons by sending
// mouse events. The tests share the fixture and the Launcher hooks, so cleanup has to take down
// both before the next test begins.
class TestAbout : public QObject {
    Q_OBJECT

    MainWindowFixture fx;
    // Points into the window that fx holds; it is set again by init and must not be used once
    // cleanup has reset that window.
    RuneMain* mw = nullptr;

    // The about window as Help > About opens it, its timers held so that tests tick it.
    HelpInfo* openAbout() {
        mw->Item(QStringLiteral("mnuAbout"))->trigger();
        // The cast gives null when no about window was opened, so the timers below are touched
        // only when there is one.
        auto* about = qobject_cast<HelpInfo*>(Windows::HelpInfo.data());
        if (about) {
            // With both timers stopped, stars and pictures move only when a test calls a handler.
            // The starting values, such as a StarCount of 0, could otherwise have changed before
            // the first check.
            about->Timer1->stop();
            about->Timer2->stop();
        }
        return about;
    }

private slots:
    void init() {
        fx.messages.clear();
        mw = &fx.make();
        mw->show();
        // Mouse events and visibility checks need a window that is really on screen; a failure
        // here keeps the test itself from running.
        QVERIFY(QTest::qWaitForWindowExposed(mw));
    }
    void cleanup() {
        // A test that pressed OK may have left no about window, hence the check. Whatever remains
        // goes before the main window does.
        if (Windows::HelpInfo) delete Windows::HelpInfo.data();
        fx.window.reset();
        ResetLauncher();
    }

    void opensAloneAndOkBringsTheMainWindowBack() {
        // The window is maximized first so that the state check after OK, where 2 means maximized,
        // shows that the earlier state came back and not just a visible window.
        mw->setWindowState(Qt::WindowMaximized);
        HelpInfo* about = openAbout();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!mw->isVisible());
        QCOMPARE(about->size(), QSize(446, 473));
        QCOMPARE(about->Label1->text(),
                 QStringLiteral("Tessivar Version %1.%2").arg(VersionMajor).arg(VersionMinor));
        QCOMPARE(about->Label2->text(),
                 QStringLiteral("Version %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
        QCOMPARE(about->Label7->text(), HomePageAddress);
        QCOMPARE(about->StarCount, 0);
        QCOMPARE(about->Image1->twips().left, -1800);
        QVERIFY(!RuneMain::Shown(about->Image2));
        // QPointer turns null when the window is destroyed, so the test can watch for the deletion
        // without touching freed memory.
        const QPointer<HelpInfo> guard(about);
        QTest::mouseClick(about->Command1, Qt::LeftButton);
        QVERIFY(mw->isVisible());
        QCOMPARE(mw->WindowState(), 2);
        // The deletion may wait for the event loop, so this keeps processing events until the
        // pointer clears or the time runs out.
        QTRY_VERIFY(!guard);
    }

    // clang-format off
    void starTicks_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("channel");
        QTest::newRow("lowest draws") << 0.0 << 1 << 1;
        QTest::newRow("highest draws") << 0.9999999 << StarBandHeight << 255;
        // Each channel is floor(r * 255) + 1: 0.5 gives floor(127.5) + 1 = 128, 0.0 gives 1 and
        // 0.9999999 gives 254 + 1 = 255. A star is therefore never pure black.
        QTest::newRow("middle") << 0.5 << 946 << 128;
    }
    // clang-format on
    void starTicks() {
        QFETCH(double, r);
        QFETCH(int, y);
        QFETCH(int, channel);
        HelpInfo* about = openAbout();
        // A sequence of one value repeats it for every draw, so the position and all three colour
        // channels come from the same r.
        about->SetRandom(std::make_unique<SequenceRandom>(std::vector<double>{r}));
        about->Timer2_Timer();
        QCOMPARE(about->StarCount, 1);
        // The horizontal range is the width of the whole window frame in twips, not that of the
        // drawing surface in pixels.
        const int width = static_cast<int>(PixelsToTwips(about->frameGeometry().width()));
        QCOMPARE(about->LastStar, QPoint(static_cast<int>(std::floor(r * width)) + 1, y));
        QCOMPARE(about->LastStarColor, QColor(channel, channel, channel));
        const QPoint pixel(about->LastStar.x() / TwipsPerPixel, about->LastStar.y() / TwipsPerPixel);
        // At the highest draw x equals the full frame width, which can divide to a pixel just past
        // the last column. There is then no pixel to read, and only the recorded position and
        // colour are checked.
        if (about->Surface().rect().contains(pixel))
            QCOMPARE(about->Surface().pixelColor(pixel), QColor(channel, channel, channel));
    }

    void starRoundsOf2000() {
        HelpInfo* about = openAbout();
        for (int i = 0; i < StarsPerRound; ++i) {
            about->Timer2_Timer();
            // The window's own random source is in use here, so ranges are checked instead of
            // exact values.
            QVERIFY(about->LastStar.y() >= 1 && about->LastStar.y() <= StarBandHeight);
            const QColor c = about->LastStarColor;
            QVERIFY(c.red() >= 1 && c.green() >= 1 && c.blue() >= 1);
        }
        QCOMPARE(about->StarCount, StarsPerRound);
        // The next tick only wipes the band...
        about->Timer2_Timer();
        QCOMPARE(about->StarCount, 0);
        // The reference takes the surface's size and format because images that differ in either
        // never compare equal; only the pixels should decide.
        QImage black(about->Surface().size(), about->Surface().format());
        black.fill(Qt::black);
        QCOMPARE(about->Surface(), black);
        // ... and the one after it draws the first point of the new round.
        about->Timer2_Timer();
        QCOMPARE(about->StarCount, 1);
    }

    void glidingPictures() {
        HelpInfo* about = openAbout();
        QList<int> lefts;
        // Image1 goes round in 280 ticks, so 280 + 148 ticks cover one full round and the next
        // arrival at 2640, where Image2 must start again.
        for (int tick = 1; tick <= 280 + 148; ++tick) {
            about->Timer1_Timer();
            const int left1 = about->Image1->twips().left;
            lefts << left1;
            if (tick < 148) {
                QVERIFY(!RuneMain::Shown(about->Image2));
                // Image2 also moves 30 twips a tick while hidden: from -1200 it reaches 3210 at
                // tick 147. On tick 148 it jumps to -1370 and is shown.
                QCOMPARE(about->Image2->twips().left, -1200 + 30 * tick);
            }
            if (tick == 148 || tick == 280 + 148) {
                // Image1 starts at -1800 and moves 30 twips a tick, so tick 148 puts it at -1800 +
                // 4440 = 2640.
                QCOMPARE(left1, 2640);
                QVERIFY(RuneMain::Shown(about->Image2));
                QCOMPARE(about->Image2->twips().left, -1370);
            }
        }
        QCOMPARE(lefts.first(), -1770);
        // The list starts at index 0, so this is tick 279: -1800 + 279 * 30 = 6570. Tick 280 goes
        // back to -1800 instead of reaching 6600.
        QCOMPARE(lefts[278], 6570);
        QCOMPARE(lefts[279], -1800);
        QCOMPARE(lefts[280], -1770);
        QCOMPARE(about->Image2->twips().top, 300);
    }

    void tickAfterCloseChangesNothing() {
        HelpInfo* about = openAbout();
        const QPointer<HelpInfo> guard(about);
        about->Timer1_Timer();
        // OK is pressed while the tick lets pending events run.
        QTimer::singleShot(0, about, [about] { about->Command1->click(); });
        about->Timer1_Timer();
        // The window may already have been destroyed inside the tick, in which case there is
        // nothing left to inspect.
        if (guard) {
            // This is the place the first tick left it; a second step after the close would have
            // given -1740.
            QCOMPARE(guard->Image1->twips().left, -1770);
            QVERIFY(!guard->isVisible());
            QVERIFY(!guard->Timer1->isActive());
            QVERIFY(!guard->Timer2->isActive());
        }
        QVERIFY(mw->isVisible());
        QTRY_VERIFY(!guard);
    }

    void linkColours() {
        HelpInfo* about = openAbout();
        const QList<LabelControl*> links{about->Label7, about->Label10, about->Label11};
        for (auto* l : links) QCOMPARE(l->foreColor(), LinkColor);
        // All three links are checked together, so a link that stays red after the pointer moves
        // to another is caught. A null argument matches no label and means that none is red.
        auto onlyRed = [&](LabelControl* red) {
            for (auto* l : links) QCOMPARE(l->foreColor(), l == red ? LinkHoverColor : LinkColor);
        };
        MoveOver(about->Label10);
        onlyRed(about->Label10);
        MoveOver(about->Label7);
        onlyRed(about->Label7);
        // The title, the star band and the button change nothing.
        MoveOver(about->Label1);
        MoveOver(about->Command1);
        MoveOver(about);
        // The red stays on the last link visited until the pointer reaches another link or Image3.
        onlyRed(about->Label7);
        MoveOver(about->Image3);
        onlyRed(nullptr);
    }

    // clang-format off
    void webLinks_data() {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no browser") << "" << false << QStringList{"Could not find a browser"};
        QTest::newRow("browser will not start")
            << "firefox.desktop" << false << QStringList{"Web Page not Opened"};
        QTest::newRow("opened") << "firefox.desktop" << true << QStringList{};
    }
    // clang-format on
    void webLinks() {
        QFETCH(QString, browser);
        QFETCH(bool, starts);
        QFETCH(QStringList, messages);
        QTemporaryDir temp;
        QStringList pages;
        QStringList opened;
        // The hooks capture this function's locals by reference, so they must not be called after
        // it returns; cleanup calls ResetLauncher right after the test.
        Launcher().tempFolder = [&] { return temp.path(); };
        Launcher().findBrowser = [&](const QString& page) {
            // The page is read during the call because it must be gone by the end, as the empty
            // folder check below demands.
            QFile f(page);
            if (f.open(QIODevice::ReadOnly))
                pages << QFileInfo(page).fileName() + QLatin1Char(':') + f.readAll();
            return browser;
        };
        Launcher().openPage = [&](const QString& program, const QString& address) {
            opened << program + QLatin1Char(' ') + address;
            return starts;
        };
        HelpInfo* about = openAbout();
        // Hovering first turns the link red, so the colour check after the click proves that the
        // click set it back.
        MoveOver(about->Label10);
        QTest::mouseClick(about->Label10, Qt::LeftButton);
        QCOMPARE(about->Label10->foreColor(), LinkColor);
        QCOMPARE(fx.messages, messages);
        QCOMPARE(pages, QStringList{TempPageName + QStringLiteral(":\"<HTML> <\\HTML>\"\r\n")});
        if (!browser.isEmpty())
            QCOMPARE(opened, QStringList{browser + QLatin1Char(' ') + ProductPageAddress});
        else
            QVERIFY(opened.isEmpty());
        // Nothing is left behind, in any outcome.
        QVERIFY(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QVERIFY(about->isVisible());
    }

    void versionBox() {
        mw->Item(QStringLiteral("mnuInfo"))->trigger();
        auto* box = qobject_cast<TimerForm*>(Windows::TimerForm.data());
        QVERIFY(box);
        QCOMPARE(box->Label5->text(),
                 QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
        QVERIFY(!box->Timer2->isActive());
        QVERIFY(box->isVisible());
        // The labels are optional: a null one is accepted, but one that exists must be hidden.
        if (box->Label1) QVERIFY(!RuneMain::Shown(box->Label1));
        if (box->Label2) QVERIFY(!RuneMain::Shown(box->Label2));
        // Asked again while it is open: the same box.
        mw->Item(QStringLiteral("mnuInfo"))->trigger();
        QCOMPARE(Windows::TimerForm.data(), box);
        // cleanup deletes only the about window, so the version box is removed here.
        delete box;
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
