// Start-up of the program: exec to the splash's first paint ("splash"), or from the splash's
// open timer to the main window's first paint ("main", the 3000 ms wait left out) beside a
// text-drawing window of the same size opened at the same moment in the same program
// ("second"), the peak memory after start and a Runic Cross cast, and the resident memory
// after each round of all ten styles with that spread on show ("styles").
#include "bench/memory.h"
#include "bench/textwindow.h"
#include "casting/runemain.h"
#include "casting/spreadpositions.h"
#include "casting/timerform.h"
#include "casting/uiseams.h"
#include "catalogue/picturestyles.h"
#include "catalogue/shared.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace tessivar;

namespace {

using bench::CurrentRssKb;
using bench::PeakRssKb;

class FirstPaint : public QObject {
public:
    QElapsedTimer clock;
    const char* className;
    std::function<void()> then;
    explicit FirstPaint(const char* cls) : className(cls) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // The first paint of any part of the window counts.
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window()->inherits(className)) {
            std::printf("first_paint_ms %.3f\n", clock.nsecsElapsed() / 1e6);
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, then);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    // The mode is read from the environment so that the program sees no command line.
    const QByteArray modeValue = qgetenv("TESSIVAR_BENCH_MODE");
    const char* mode = modeValue.isEmpty() ? "splash" : modeValue.constData();
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    // The main window, as the program's start makes it on the splash's open timer.
    std::unique_ptr<RuneMain> main;
    const auto openMain = [&main] {
        main = std::make_unique<RuneMain>();
        return main.get();
    };
    if (std::strcmp(mode, "splash") == 0) {
        FirstPaint watch("tessivar::TimerForm");
        watch.then = [] { QCoreApplication::quit(); };
        app.installEventFilter(&watch);
        // From the start of the program: the splash shows itself inside its load.
        watch.clock = sinceStart;
        auto* splash = new TimerForm(openMain);
        splash->Form_Load();
        const int rc = app.exec();
        std::printf("peak_rss_kb %ld\n", PeakRssKb());
        return rc;
    }
    Seams().message = [](QWidget*, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    auto* splash = new TimerForm(openMain);
    splash->Form_Load();
    splash->Timer1->stop();
    splash->Timer2->stop();
    const bool second = std::strcmp(mode, "second") == 0;
    const bool styles = std::strcmp(mode, "styles") == 0;
    std::unique_ptr<bench::TextWindow> textWindow;
    // In the "second" mode the text window is the only main window of the program.
    FirstPaint watch(second ? "QMainWindow" : "tessivar::RuneMain");
    watch.then = [styles, second, &main] {
        if (second) {
            QCoreApplication::quit();
            return;
        }
        std::printf("rss_kb_after_start %ld\n", CurrentRssKb());
        main->ChooseSpread(SpreadNames::RunicCross);
        main->Command1_Click();
        main->repaint();
        std::printf("peak_rss_kb_after_cast %ld\n", PeakRssKb());
        if (styles) {
            const int rounds =
                std::getenv("TESSIVAR_BENCH_ROUNDS") ? std::atoi(std::getenv("TESSIVAR_BENCH_ROUNDS")) : 5;
            for (int round = 1; round <= rounds; ++round) {
                for (int k = 0; k < StyleCount; ++k) {
                    StyleIndex = static_cast<std::int16_t>(k);
                    LoadPictureStyle();
                    main->RefreshSpreadPictures();
                    main->repaint();
                    QCoreApplication::processEvents();
                }
                std::printf("rss_kb_after_styles_round%d %ld\n", round, CurrentRssKb());
            }
        }
        QCoreApplication::quit();
    };
    app.installEventFilter(&watch);
    // As in a real start, the splash has been on screen (and has painted its texts) for
    // three seconds when its open timer fires; that painting is not the main window's cost.
    splash->show();
    splash->repaint();
    for (int tick = 0; tick < 5; ++tick) splash->Timer2_Timer();
    QTimer::singleShot(0, [&watch, splash, second, &textWindow] {
        watch.clock.start();
        if (second) {
            textWindow = std::make_unique<bench::TextWindow>();
            textWindow->Show();
        } else {
            splash->Timer1_Timer();
        }
    });
    return app.exec();
}
