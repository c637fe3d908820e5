/*
 * Scores colours by luminance: LegibleTextColor asks ContrastRatio about white and black in turn.
 */
#include "casting/contrast.h"

#include <algorithm>
#include <cmath>

namespace tessivar {

namespace {
// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double Luminance(const QColor& c) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter goes on top, so argument order does not matter. White on black gives 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleTextColor(const QColor& background) {
    const QColor white(255, 255, 255), black(0, 0, 0);
    // Grey 128 gets black, 5.3 against 3.9.
    return ContrastRatio(white, background) > ContrastRatio(black, background) ? white : black;
}

} // namespace tessivar
