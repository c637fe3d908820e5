#pragma once
// The main window's size and place on the screen: its outer size and place in twips (frame,
// title bar and menu bar included), the five window keys that its load reads and its close
// stores, the toolkit's minimum that follows the frame of the moment, and the watch that
// applies the outer place once more when the window manager's frame turns out other than the
// one it was reckoned with. The arithmetic on the stored numbers is windowplacement.h's.
#include "casting/windowplacement.h"

#include <QSize>

class QWidget;

namespace tessivar {

class OuterPlace;

class MainWindowPlace {
public:
    // The place of this window, which outlives it.
    explicit MainWindowPlace(QWidget& window);
    ~MainWindowPlace();
    MainWindowPlace(const MainWindowPlace&) = delete;
    MainWindowPlace& operator=(const MainWindowPlace&) = delete;

    // Outer size and place in twips.
    double Width() const;
    double Height() const;
    double Left() const;
    double Top() const;
    void SetPlace(double left, double top, double width, double height);
    // 0 normal, 1 minimized, 2 maximized.
    int WindowState() const;
    // Sets the toolkit's minimum inside size from the outer minimum and the frame; the
    // minimum it set.
    QSize FollowMinimumSize();

    // What the load reads of the window keys: the state, and the size and place with the
    // load's corrections.
    struct Stored {
        int state = 2;
        Placement place;
    };
    static Stored ReadStored();
    // The load's placing, once the platform window is made: the place and size on the normal
    // window, which a maximized one returns to when the user restores it.
    void Apply(const Stored& stored);
    // The close: the five window keys, a minimized or maximized window stored as a normal
    // one of the least size, centred.
    void StoreAtClose() const;
    // Restore Defaults: normal at its least size, centred, and then maximized.
    void RestoreDefault();
    // The watch goes, before the window does: the window's last events are no longer a
    // main window's.
    void EndWatch();

private:
    OuterPlace* Watch();
    // The outer place a maximized window takes when it is next restored.
    void SetNormalPlaceWhenRestored(double left, double top, double width, double height);

    QWidget& window_;
    OuterPlace* outerPlace_ = nullptr; // the outer place asked for, until the frame is known
};

} // namespace tessivar
