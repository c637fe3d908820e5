// Start-up of the program: exec to the splash's first paint ("splash"), or from the splash's
// open timer to the main window's first paint ("main", the 3000 ms wait left out), and the
// peak memory after start and after cycling through all ten styles ("styles").
#include "casting/runemain.h"
#include "casting/timerform.h"
#include "catalogue/picturestyles.h"
#include "catalogue/shared.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

using namespace tessivar;

namespace {

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class FirstPaint : public QObject {
public:
    QElapsedTimer clock;
    const char* className;
    std::function<void()> then;
    explicit FirstPaint(const char* cls) : className(cls) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->inherits(className)) {
            std::printf("first_paint_ms %.3f\n", clock.nsecsElapsed() / 1e6);
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, then);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "splash";
    QApplication app(argc, argv);
    if (std::strcmp(mode, "splash") == 0) {
        FirstPaint watch("tessivar::TimerForm");
        watch.then = [] { QCoreApplication::quit(); };
        app.installEventFilter(&watch);
        auto* splash = new TimerForm;
        splash->Form_Load();
        watch.clock.start();
        const int rc = app.exec();
        std::printf("peak_rss_kb %ld\n", PeakRssKb());
        return rc;
    }
    auto* splash = new TimerForm;
    splash->Form_Load();
    splash->Timer1->stop();
    splash->Timer2->stop();
    FirstPaint watch("tessivar::RuneMain");
    const bool styles = std::strcmp(mode, "styles") == 0;
    watch.then = [styles] {
        std::printf("peak_rss_kb_after_start %ld\n", PeakRssKb());
        if (styles) {
            for (int round = 0; round < 3; ++round)
                for (int k = 0; k < 10; ++k) {
                    StyleIndex = static_cast<std::int16_t>(k);
                    LoadPictureStyle();
                    RefreshSpreadPictures();
                }
            std::printf("peak_rss_kb_after_styles %ld\n", PeakRssKb());
        }
        QCoreApplication::quit();
    };
    app.installEventFilter(&watch);
    QTimer::singleShot(0, [&watch, splash] {
        watch.clock.start();
        splash->Timer1_Timer();
    });
    return app.exec();
}
