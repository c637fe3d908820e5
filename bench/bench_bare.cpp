// A bare QMainWindow: exec to its first paint, and its peak memory. The floor for start-up.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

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
    // Measured from the start of the program, as the splash is.
    Watch watch;
    watch.clock.start();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(628, 469);
    window.installEventFilter(&watch);
    window.show();
    const int rc = app.exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
    return rc;
}
