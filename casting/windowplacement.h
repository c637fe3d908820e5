#pragma once
// The main window's stored size and place as its load reads them, with the corrections
// the load makes, in twips. Plain arithmetic on the stored numbers and the screens.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tessivar {

struct Placement {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Placement&) const = default;
};

// The least outer size of a normal main window.
inline constexpr double MinimumWindowWidth = 9420;
inline constexpr double MinimumWindowHeight = 7035;
// The outer size the main window has before its load, which the default place centres.
inline constexpr double InitialWindowWidth = 9300;
inline constexpr double InitialWindowHeight = 6345;

struct Desktop {
    QList<QRectF> screens; // each screen's whole area, in twips
    QSizeF available;      // the available desktop (without panels), in twips
    // The place the load takes when none is stored: the initial size centred on the screen.
    QPointF centred;
};

// The placement the load applies for the stored values. A size beyond the available
// desktop (or beyond any window's largest, 32767 pixels) is damage and reads as the
// default size; a place beyond that largest, or a rectangle that meets no screen (stored
// on a larger monitor), reads as the default place. Then the load's own corrections: a
// size below the minimum becomes the minimum, a negative place becomes 360.
Placement ReadablePlacement(Placement stored, const Desktop& desktop);

} // namespace tessivar
