#pragma once
// Sizes and places are kept in twips, 15 to a logical pixel, and turned into pixels
// only when a widget is placed.
#include <QPoint>
#include <QRect>
#include <cmath>

namespace tessivar {

inline constexpr int TwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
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
