#include "casting/mainwindowplace.h"

#include "casting/controls.h"
#include "casting/twips.h"
#include "preferences/settingsstore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>

namespace tessivar {

namespace {

TwipsRect Rounded(double left, double top, double width, double height) {
    return TwipsRect{int(std::lround(left)), int(std::lround(top)), int(std::lround(width)),
                     int(std::lround(height))};
}

} // namespace

// The outer place the program last gave the normal window, held until the window manager's
// frame is known. A window manager tells its frame only once the window is on screen, and
// changes it as the window is maximized and restored, each time a moment after the change
// itself: whenever the frame of the normal window turns out other than the one the place was
// reckoned with, the outer place and size are applied once more, so that the window neither
// grows by its frame from one run to the next nor restores to a size reckoned with the
// frame of the maximized window. A place the user gives the window (a drag, a resize) is
// the user's: from then on nothing is applied again.
class OuterPlace : public QObject {
public:
    OuterPlace(QWidget& window, MainWindowPlace& place) : QObject(&window), window_(window), place_(place) {
        setObjectName(QStringLiteral("OuterPlace"));
        window.installEventFilter(this);
    }
    void placed(const TwipsRect& outer, const QRect& inner) {
        outer_ = outer;
        inner_ = inner;
        frame_ = Frame();
    }
    // The place of the normal window, for the moment it is next restored.
    void placeWhenRestored(const TwipsRect& outer) {
        outer_ = outer;
        frame_.reset();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::ActivationChange:
        case QEvent::WindowStateChange:
        case QEvent::LayoutRequest:
            break;
        default:
            return false;
        }
        if (!outer_ || place_.WindowState() != 0 || applying_) return false;
        if (!frame_ || Frame() != *frame_) {
            if (!pending_) {
                pending_ = true;
                QTimer::singleShot(0, this, [this] { apply(); });
            }
        } else if (!pending_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize) &&
                   window_.geometry() != inner_) {
            outer_.reset();
        }
        return false;
    }

private:
    QMargins Frame() const {
        const QRect f = window_.frameGeometry(), g = window_.geometry();
        return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    }
    void apply() {
        pending_ = false;
        if (!outer_ || place_.WindowState() != 0 || (frame_ && Frame() == *frame_)) return;
        applying_ = true;
        const TwipsRect r = *outer_;
        place_.SetPlace(r.left, r.top, r.width, r.height);
        applying_ = false;
    }
    QWidget& window_;
    MainWindowPlace& place_;
    std::optional<TwipsRect> outer_;
    QRect inner_;
    std::optional<QMargins> frame_; // none: not yet applied to the normal window
    bool pending_ = false;
    bool applying_ = false;
};

MainWindowPlace::MainWindowPlace(QWidget& window) : window_(window) {}

MainWindowPlace::~MainWindowPlace() { EndWatch(); }

void MainWindowPlace::EndWatch() {
    delete outerPlace_;
    outerPlace_ = nullptr;
}

double MainWindowPlace::Width() const { return PixelsToTwips(window_.frameGeometry().width()); }
double MainWindowPlace::Height() const { return PixelsToTwips(window_.frameGeometry().height()); }
double MainWindowPlace::Left() const { return PixelsToTwips(window_.frameGeometry().x()); }
double MainWindowPlace::Top() const { return PixelsToTwips(window_.frameGeometry().y()); }

OuterPlace* MainWindowPlace::Watch() {
    if (!outerPlace_) outerPlace_ = new OuterPlace(window_, *this);
    return outerPlace_;
}

void MainWindowPlace::SetNormalPlaceWhenRestored(double left, double top, double width, double height) {
    Watch()->placeWhenRestored(Rounded(left, top, width, height));
}

void MainWindowPlace::SetPlace(double left, double top, double width, double height) {
    // The minimum is an outer size too, reckoned with the frame of the moment.
    FollowMinimumSize();
    const QWidget& w = window_;
    const int frameW = w.frameGeometry().width() - w.geometry().width();
    const int frameH = w.frameGeometry().height() - w.geometry().height();
    const int dx = w.geometry().x() - w.frameGeometry().x();
    const int dy = w.geometry().y() - w.frameGeometry().y();
    window_.setGeometry(TwipsToPixels(left) + dx, TwipsToPixels(top) + dy, TwipsToPixels(width) - frameW,
                        TwipsToPixels(height) - frameH);
    Watch()->placed(Rounded(left, top, width, height), window_.geometry());
}

int MainWindowPlace::WindowState() const {
    const Qt::WindowStates s = window_.windowState();
    if (s & Qt::WindowMinimized) return 1;
    if (s & Qt::WindowMaximized) return 2;
    return 0;
}

QSize MainWindowPlace::FollowMinimumSize() {
    // The minimum size is an outer size; the toolkit's is the inside.
    const QWidget& w = window_;
    const QSize least(
        std::max(0, TwipsToPixels(MinimumWindowWidth) - (w.frameGeometry().width() - w.geometry().width())),
        std::max(0,
                 TwipsToPixels(MinimumWindowHeight) - (w.frameGeometry().height() - w.geometry().height())));
    if (window_.minimumSize() != least) window_.setMinimumSize(least);
    return least;
}

MainWindowPlace::Stored MainWindowPlace::ReadStored() {
    Stored stored;
    stored.state = SettingsStore::ReadInt16(SettingsStore::KeyWindowState, 2);
    // The default place centres the window's initial outer size, the size it has until the
    // load places it.
    Desktop desktop;
    desktop.centred =
        QPointF((ScreenWidth() - InitialWindowWidth) / 2, (ScreenHeight() - InitialWindowHeight) / 2);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        desktop.screens << QRectF(PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()),
                                  PixelsToTwips(g.height()));
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QSize available = primary->availableVirtualSize();
        desktop.available = QSizeF(PixelsToTwips(available.width()), PixelsToTwips(available.height()));
    }
    Placement place;
    place.width = SettingsStore::ReadNumber(SettingsStore::KeyWindowWidth, MinimumWindowWidth);
    place.height = SettingsStore::ReadNumber(SettingsStore::KeyWindowHeight, MinimumWindowHeight);
    place.left = SettingsStore::ReadNumber(SettingsStore::KeyWindowLeft, desktop.centred.x());
    place.top = SettingsStore::ReadNumber(SettingsStore::KeyWindowTop, desktop.centred.y());
    stored.place = ReadablePlacement(place, desktop);
    return stored;
}

void MainWindowPlace::Apply(const Stored& stored) {
    const Placement& p = stored.place;
    FollowMinimumSize();
    // The place and size are set on the normal window; a maximized one returns to them when
    // the user restores it.
    if (window_.windowState() != Qt::WindowNoState) window_.setWindowState(Qt::WindowNoState);
    SetPlace(p.left, p.top, p.width, p.height);
    if (stored.state == 2) {
        // A hidden window hands its place to the platform only when shown, and a maximized
        // platform window ignores it: the platform gets the normal place first.
        window_.windowHandle()->setGeometry(window_.geometry());
        window_.setWindowState(Qt::WindowMaximized);
    }
}

void MainWindowPlace::StoreAtClose() const {
    int saved = WindowState();
    double width = Width(), height = Height(), left = Left(), top = Top();
    if (saved == 1) {
        // A minimized window is stored as a normal one of the minimum size, centred. It is
        // not brought back on screen for the moment it has left.
        saved = 0;
        width = MinimumWindowWidth;
        height = MinimumWindowHeight;
        left = (ScreenWidth() - width) / 2;
        top = (ScreenHeight() - height) / 2;
    } else if (saved == 2) {
        // A maximized window never keeps the size it had before it was maximized.
        width = MinimumWindowWidth;
        height = MinimumWindowHeight;
        left = (ScreenWidth() - width) / 2;
        top = (ScreenHeight() - height) / 2;
    }
    SettingsStore::Write(SettingsStore::KeyWindowState, SettingsStore::FromNumber(saved));
    SettingsStore::Write(SettingsStore::KeyWindowWidth, SettingsStore::FromNumber(width));
    SettingsStore::Write(SettingsStore::KeyWindowHeight, SettingsStore::FromNumber(height));
    SettingsStore::Write(SettingsStore::KeyWindowLeft, SettingsStore::FromNumber(left));
    SettingsStore::Write(SettingsStore::KeyWindowTop, SettingsStore::FromNumber(top));
}

void MainWindowPlace::RestoreDefault() {
    // A frame on a real display is a window manager's; the offscreen one applies every
    // request at once.
    const bool windowManager = window_.frameGeometry() != window_.geometry() &&
                               QGuiApplication::platformName() != QLatin1String("offscreen");
    if (WindowState() == 2 && windowManager) {
        // A window manager keeps a maximized window's normal place itself and takes requests
        // in its own time: a restore asked for and undone at once reaches it as no change at
        // all, the place given in between is lost, and the window stays maximized on screen
        // while the program lays out and paints only the normal size in its corner. The
        // window stays maximized here, and takes the normal place when it is restored.
        SetNormalPlaceWhenRestored((ScreenWidth() - MinimumWindowWidth) / 2,
                                   (ScreenHeight() - MinimumWindowHeight) / 2, MinimumWindowWidth,
                                   MinimumWindowHeight);
        return;
    }
    if (WindowState() == 2) window_.setWindowState(Qt::WindowNoState);
    SetPlace(Left(), Top(), MinimumWindowWidth, MinimumWindowHeight);
    SetPlace((ScreenWidth() - Width()) / 2, (ScreenHeight() - Height()) / 2, Width(), Height());
    // Maximized, with the place above as the one it returns to.
    window_.setWindowState(Qt::WindowMaximized);
}

} // namespace tessivar
