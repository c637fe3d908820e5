// Start-up of the program: the process's start to the splash's first paint ("splash"), or
// from the splash's open timer to the main window's first paint ("main", the 3000 ms wait
// left out) beside a text-drawing window of the same size opened at the same moment in the
// same program ("second"); the anonymous and the peak resident memory after start and a
// Runic Cross cast, and the anonymous memory after each round of all ten styles with that
// spread on show ("styles").
#include "bench/process.h"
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
#include <functional>
#include <memory>

using namespace tessivar;

namespace {

using bench::AnonymousKb;
using bench::CurrentRssKb;
using bench::PeakRssKb;

class FirstPaint : public QObject {
public:
    // Milliseconds from the moment measured from.
    std::function<double()> elapsed;
    const char* className;
    std::function<void()> then;
    explicit FirstPaint(const char* cls) : className(cls) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // The first paint of any part of the window counts.
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window()->inherits(className)) {
            std::printf("first_paint_ms %.3f\n", elapsed());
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
        // From the start of the process: the splash shows itself inside its load.
        watch.elapsed = bench::MsSinceProcessStart;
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
        // The splash, closed by its open timer, goes when the event loop takes its next turn,
        // long before a user's first cast.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::printf("rss_kb_after_start %ld\n", CurrentRssKb());
        main->ChooseSpread(SpreadNames::RunicCross);
        main->Command1_Click();
        main->repaint();
        std::printf("peak_rss_kb_after_cast %ld\n", PeakRssKb());
        std::printf("anon_kb_after_cast %ld\n", AnonymousKb());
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
                std::printf("anon_kb_after_styles_round%d %ld\n", round, AnonymousKb());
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
    QElapsedTimer opened;
    watch.elapsed = [&opened] { return opened.nsecsElapsed() / 1e6; };
    QTimer::singleShot(0, [&opened, splash, second, &textWindow] {
        opened.start();
        if (second) {
            textWindow = std::make_unique<bench::TextWindow>();
            textWindow->Show();
        } else {
            splash->Timer1_Timer();
        }
    });
    return app.exec();
}
