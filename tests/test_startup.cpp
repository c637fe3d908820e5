// The splash at start-up and as the version box, driven through the real window.
#include "casting/runemain.h"
#include "casting/timerform.h"
#include "casting/uiseams.h"
#include "casting/version.h"
#include "casting/windows.h"
#include "catalogue/runetables.h"
#include "catalogue/shared.h"
#include "preferences/settingsstore.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <memory>

using namespace tessivar;

namespace {

// Lets deferred deletions (a closed splash) happen.
void Settle() {
    // Processing events outside a running event loop leaves deferred deletions waiting, so the
    // next line sends them explicitly. Without it a closed splash would still exist and the tests
    // for its deletion would fail.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test makes a splash with opener(), or the version box through the main window, and mostly
// calls the timer methods directly instead of waiting. init() and cleanup() run around each test
// and each data row, so nothing carries over in shared tables, hooks, stored settings or open
// windows.
class TestStartup : public QObject {
    Q_OBJECT

private:
    // Collects the texts passed to the message hook, so a test can show that no message came up
    // and none waits for a click.
    QStringList messages_;
    // The main window a splash makes on its open timer, as the program's start keeps it.
    std::unique_ptr<RuneMain> main_;
    // Returns the function a splash calls to get its main window. Ownership stays with main_; the
    // splash only receives the plain pointer. A test can thus tell from main_ whether the window
    // was made yet.
    std::function<RuneMain*()> opener() {
        return [this] {
            main_ = std::make_unique<RuneMain>();
            return main_.get();
        };
    }

private slots:
    void init() {
        ResetSharedState();
        ResetSeams();
        messages_.clear();
        // Set after ResetSeams so that the reset can't undo it. The hook captures this object, and
        // cleanup() resets the hooks again after each test.
        Seams().message = [this](QWidget*, const QString& text) { messages_ << text; };
        // A window state stored by one row would otherwise decide how the window opens in the
        // next, and "first start" needs nothing stored.
        SettingsStore::DeleteSection();
    }

    void cleanup() {
        // Removes a splash that a test made with new and left open, also after a failed check. A
        // splash on the stack is gone by now and the pointer is null, which delete accepts.
        delete Windows::TimerForm.data();
        main_.reset();
        Settle();
        ResetSeams();
    }

    void splashWindow() {
        TimerForm splash(opener());
        const Qt::WindowFlags flags = splash.windowFlags();
        // The mask keeps only the bits for the window type, so hints such as the frameless one
        // don't disturb the comparison.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::SplashScreen);
        QVERIFY(flags & Qt::FramelessWindowHint);
        // At 15 twips to a pixel, 6780 / 15 = 452 and 5430 / 15 = 362.
        QCOMPARE(splash.size(), QSize(452, 362)); // 6780 x 5430 twips
        QCOMPARE(splash.windowTitle(), QStringLiteral("Timer"));
        QVERIFY(splash.autoFillBackground());
        QCOMPARE(splash.palette().color(QPalette::Window), QColor(0, 0, 128));
        // The picture starts one pixel in and measures 450 x 360 pixels, which leaves a border of
        // one pixel on each side of the window: 1 + 450 + 1 = 452.
        QCOMPARE(splash.Image1->twips(), (TwipsRect{15, 15, 6750, 5400}));
        QVERIFY(!splash.Image1->stretch());
        // The picture's size is checked only if the resource is built in, so the test also passes
        // without it.
        if (QFile::exists(QStringLiteral(":/pictures/splash.png")))
            QCOMPARE(splash.Image1->picture().size(), QSize(450, 360));
        // The constructor itself enters the splash in the shared window pointer; no later call is
        // needed.
        QCOMPARE(Windows::TimerForm.data(), &splash);
        // The picture lies under every label.
        QCOMPARE(splash.children().indexOf(splash.Image1), 0);
    }

    // clang-format off
    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TwipsRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("family"); // empty: the window's own font
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        const QColor red(255, 0, 0), white(255, 255, 255);
        QTest::newRow("Label1") << "Label1" << TwipsRect{345, 1590, 1650, 570}
                                << "Please Wait, Loading Tessivar" << red << "MS Sans Serif" << 8.25 << true;
        QTest::newRow("Label2") << "Label2" << TwipsRect{525, 2145, 1725, 525}
                                << "Use this time to clear your mind" << red << "MS Sans Serif" << 8.25
                                << true;
        // Label5 and Label4 are empty until the load or a timer fills them. With no family given,
        // the size 0.0 and the weight in this row are not compared.
        QTest::newRow("Label5") << "Label5" << TwipsRect{300, 2655, 2340, 240} << "" << white << "" << 0.0
                                << false;
        QTest::newRow("Label4") << "Label4" << TwipsRect{5880, 4860, 630, 330} << "" << white << "Arial"
                                << 14.25 << false;
    }
    // clang-format on

    void labels() {
        QFETCH(QString, name);
        QFETCH(TwipsRect, place);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        TimerForm splash(opener());
        // The lookup goes by object name, so each label must carry its own name as object name.
        auto* label = splash.findChild<LabelControl*>(name);
        QVERIFY(label);
        QCOMPARE(label->twips(), place);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->foreColor(), color);
        // A label with an opaque background would cut a rectangle out of the picture beneath it.
        QVERIFY(label->testAttribute(Qt::WA_TranslucentBackground));
        if (family.isEmpty()) {
            QCOMPARE(label->font(), splash.font());
        } else {
            QCOMPARE(label->font().family(), family);
            QCOMPARE(label->font().pointSizeF(), points);
            QCOMPARE(label->font().bold(), bold);
        }
        // The text is too long for one line in a label 115 pixels wide (1725 / 15).
        if (name == QLatin1String("Label2")) QVERIFY(label->wordWrap());
    }

    // Both timers start in the constructor, before Form_Load. The status texts change every 500
    // ms, the fifth tick ends them at 2500 ms, and the main window follows at 3000 ms.
    void timersRunFromCreation() {
        TimerForm splash(opener());
        QVERIFY(splash.Timer2->isActive());
        QCOMPARE(splash.Timer2->interval(), 500);
        QVERIFY(splash.Timer1->isActive());
        QCOMPARE(splash.Timer1->interval(), 3000);
        // A coarse timer may be 5 percent off, here 150 ms, and could fire after 2850 ms. The
        // click test below accepts nothing under 2900 ms.
        QCOMPARE(splash.Timer1->timerType(), Qt::PreciseTimer);
        QCOMPARE(splash.LoadStep, std::int16_t(0));
    }

    void loadShowsVersionCentresAndFillsTables() {
        // Shows that the tables start empty, so that the checks after the load prove that
        // Form_Load filled them.
        QVERIFY(RuneNames[0].isEmpty());
        auto* splash = new TimerForm(opener());
        splash->Form_Load();
        // Major and minor only, never the revision.
        QCOMPARE(splash->Label4->text(), QStringLiteral("%1.%2").arg(VersionMajor).arg(VersionMinor));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(splash->Label4->text()).hasMatch());
        QVERIFY(splash->isVisible());
        QVERIFY(!splash->Refused());
        // The centre is worked out in twips and then converted. On a screen 1920 pixels wide,
        // which is 28800 twips, (28800 - 6780) / 2 = 11010 twips, or 734 pixels from the left.
        QCOMPARE(splash->pos(), QPoint(TwipsToPixels((RuneMain::ScreenWidth() - 6780) / 2),
                                       TwipsToPixels((RuneMain::ScreenHeight() - 5430) / 2)));
        QVERIFY(!RuneNames[0].isEmpty());
        QVERIFY(!RuneInterpretations[40].isEmpty());
        QVERIFY(messages_.isEmpty());
        // Loading the splash must not make the main window; that is left to the open timer.
        QVERIFY(!main_.get());
    }

    void statusSchedule() {
        TimerForm splash(opener());
        splash.Form_Load();
        const QStringList expected = {
            QStringLiteral("Loading Settings"), QStringLiteral("Loading Rune Names"),
            QStringLiteral("Loading Rune Meanings"), QStringLiteral("Loading Rune Interpretations")};
        for (const QString& text : expected) {
            // The ticks are called by hand and no event loop runs in between, so the real timers
            // can't add ticks of their own.
            splash.Timer2_Timer();
            QCOMPARE(splash.Label5->text(), text);
            QVERIFY(splash.Timer2->isActive());
        }
        // The fifth tick stops the timer and leaves the last text; a stray tick changes nothing.
        for (int tick = 5; tick <= 6; ++tick) {
            // LoadStep goes on counting past the fifth tick, to 6 here, while the text and the
            // stopped timer stay as they are.
            splash.Timer2_Timer();
            QCOMPARE(splash.LoadStep, std::int16_t(tick));
            QCOMPARE(splash.Label5->text(), expected.last());
            QVERIFY(!splash.Timer2->isActive());
        }
        // The end of the status texts must not stop the open timer, or the main window would never
        // appear.
        QVERIFY(splash.Timer1->isActive());
    }

    // clang-format off
    void openTimerMakesLoadsAndShowsMainWindow_data() {
        QTest::addColumn<QString>("storedState"); // empty: a first start
        QTest::addColumn<bool>("maximized");
        QTest::newRow("first start") << QString() << true;
        QTest::newRow("stored normal") << QStringLiteral("0") << false;
        QTest::newRow("stored maximized") << QStringLiteral("2") << true;
    }
    // clang-format on

    void openTimerMakesLoadsAndShowsMainWindow() {
        QFETCH(QString, storedState);
        QFETCH(bool, maximized);
        // The state has to be stored before the main window loads, since that is when it is read.
        // The empty row stores nothing and expects a maximized window.
        if (!storedState.isEmpty()) SettingsStore::Write(SettingsStore::KeyWindowState, storedState);
        // QPointer turns null when the splash is deleted, which lets the test tell closed from
        // deleted.
        QPointer<TimerForm> splash = new TimerForm(opener());
        splash->Form_Load();
        splash->Timer1_Timer();
        RuneMain* main = main_.get();
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QCOMPARE(main->isMaximized(), maximized);
        QCOMPARE(main->WindowState(), maximized ? 2 : 0);
        QCOMPARE(main->Caption(), QStringLiteral("Odins Rune")); // the load ran
        QCOMPARE(main->CommandLine(), CommandLineFile());
        QVERIFY(splash); // closed, deleted once events run
        QVERIFY(!splash->isVisible());
        // Stopped, so that a late tick can't open a second main window.
        QVERIFY(!splash->Timer1->isActive());
        Settle();
        QVERIFY(!splash);
        QVERIFY(!Windows::TimerForm);
    }

    void pictureClickDuringStartUpDoesNothing() {
        QElapsedTimer clock;
        // Started before the splash is made, so the measured time can't be shorter than the
        // timer's own.
        clock.start();
        QPointer<TimerForm> splash = new TimerForm(opener());
        splash->Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        QTest::mouseClick(splash->Image1, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseClick(splash->Label2, Qt::LeftButton, {}, QPoint(5, 5));
        // Had a click closed the splash, its deletion would happen here and the next check would
        // find a null pointer.
        Settle();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->Timer1->isActive());
        // The open timer still opens the main window 3000 ms after the splash was made.
        QTRY_VERIFY_WITH_TIMEOUT(main_.get() && main_.get()->isVisible(), 8000);
        QVERIFY(clock.elapsed() >= 2900);
        QTRY_VERIFY(!splash);
    }

    // The version box: the splash made again while the main window is visible, as the Info
    // item of the Help menu prepares it.
    // clang-format off
    void versionBox_data() {
        QTest::addColumn<bool>("byClick"); // closed by a click on the picture, or by its timer
        QTest::newRow("picture click") << true;
        QTest::newRow("open timer") << false;
    }
    // clang-format on

    void versionBox() {
        QFETCH(bool, byClick);
        // Made directly, without a splash, so the only splash in this test is the one the menu
        // item opens.
        main_ = std::make_unique<RuneMain>();
        RuneMain* main = main_.get();
        main->Form_Load();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Help > Info opens the version box over the shown main window.
        main->mnuInfo_Click();
        QPointer<TimerForm> box = qobject_cast<TimerForm*>(Windows::TimerForm.data());
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // Here Label5 carries the full number with the revision, where at start-up it shows the
        // loading texts.
        QCOMPARE(box->Label5->text(),
                 QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
        QVERIFY(messages_.isEmpty()); // loading it again never shows the second-instance message
        // A click on a label does nothing in this use either.
        QTest::mouseClick(box->Label5, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(box->Label4, Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
        // Neither label passes the click on to the picture, so the box is still there after
        // pending deletions were carried out.
        QVERIFY(box);
        QVERIFY(box->isVisible());
        if (byClick)
            QTest::mouseClick(box->Image1, Qt::LeftButton, {}, QPoint(100, 100));
        else
            box->Timer1_Timer();
        Settle();
        QVERIFY(!box);
        // The open timer makes a main window at start-up, but with one already visible it only
        // closes the box.
        QCOMPARE(main_.get(), main); // no second main window
        QVERIFY(main->isVisible());
        QCOMPARE(main->Caption(), QStringLiteral("Odins Rune"));
    }
};

// Real windows are shown, so the main function makes a full QApplication and needs a display
// platform.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
