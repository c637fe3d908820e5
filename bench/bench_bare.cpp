// The floor for start-up: the process's start to the first paint, and the anonymous and
// peak resident memory then, of a bare QMainWindow ("bare") or of one of the same size that
// draws one line of text ("text", set by TESSIVAR_BENCH_MODE), the fair floor for a window
// that shows any text.
#include "bench/process.h"
#include "bench/textwindow.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
class Watch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            std::printf("first_paint_ms %.3f\n", tessivar::bench::MsSinceProcessStart());
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            o->removeEventFilter(this);
        }
        return false;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    const bool text = std::strcmp(qgetenv("TESSIVAR_BENCH_MODE").constData(), "text") == 0;
    // Measured from the start of the process, as the splash is.
    Watch watch;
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
    std::printf("anon_kb %ld\n", tessivar::bench::AnonymousKb());
    return rc;
}
