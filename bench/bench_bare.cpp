// The floor for start-up: exec to the first paint, and the peak memory, of a bare
// QMainWindow ("bare") or of one of the same size that draws one line of text ("text", set
// by TESSIVAR_BENCH_MODE), the fair floor for a window that shows any text.
#include "bench/memory.h"
#include "bench/textwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
class Watch : public QObject {
public:
    QElapsedTimer clock;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            std::printf("first_paint_ms %.3f\n", clock.nsecsElapsed() / 1e6);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            o->removeEventFilter(this);
        }
        return false;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    const bool text = std::strcmp(qgetenv("TESSIVAR_BENCH_MODE").constData(), "text") == 0;
    // Measured from the start of the program, as the splash is.
    Watch watch;
    watch.clock.start();
    QApplication app(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (text) {
        window = std::make_unique<tessivar::bench::TextWindow>();
    } else {
        window = std::make_unique<QMainWindow>();
        window->resize(tessivar::bench::FloorWidth, tessivar::bench::FloorHeight);
    }
    window->installEventFilter(&watch);
    if (text)
        static_cast<tessivar::bench::TextWindow*>(window.get())->Show();
    else
        window->show();
    const int rc = app.exec();
    std::printf("peak_rss_kb %ld\n", tessivar::bench::PeakRssKb());
    return rc;
}
