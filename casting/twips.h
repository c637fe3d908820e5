#pragma once
// Sizes and places are kept in twips, 15 to a logical pixel, and turned into pixels
// only when a widget is placed.
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace tessivar {

inline constexpr int TwipsPerPixel = 15;

// Whole pixels, kept within what a widget can be (the toolkit's largest size).
inline int TwipsToPixels(double twips) {
    const double pixels = std::clamp(twips / TwipsPerPixel, -16777215.0, 16777215.0);
    return static_cast<int>(std::lround(pixels));
}
inline double PixelsToTwips(int pixels) { return static_cast<double>(pixels) * TwipsPerPixel; }

// A control's place and size in twips: the values the program reads back.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
    QRect toPixels() const {
        return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
    }
};

} // namespace tessivar
