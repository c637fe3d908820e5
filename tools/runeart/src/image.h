// Plain float images used between the renderer, the quantiser and the writers.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace runeart {

// Colour components are nominally 0 to 1, but nothing here clamps them, so sums may pass 1 and the
// conversion to bytes has to limit them.
struct Vec3 {
    double r = 0, g = 0, b = 0;
    Vec3() = default;
    constexpr Vec3(double r_, double g_, double b_) : r(r_), g(g_), b(b_) {}
    Vec3 operator+(const Vec3& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Vec3 operator-(const Vec3& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Vec3 operator*(double s) const { return {r * s, g * s, b * s}; }
    Vec3 operator*(const Vec3& o) const { return {r * o.r, g * o.g, b * o.b}; }
    Vec3& operator+=(const Vec3& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        return *this;
    }
    double dot(const Vec3& o) const { return r * o.r + g * o.g + b * o.b; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const {
        double l = length();
        // A zero vector comes back unchanged, which avoids dividing by zero.
        return l > 0 ? *this * (1.0 / l) : *this;
    }
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// t is not limited: 0 gives a, 1 gives b, and values outside that range extrapolate.
inline Vec3 lerp(const Vec3& a, const Vec3& b, double t) { return a + (b - a) * t; }
inline Vec3 rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Straight (not premultiplied) colour with coverage.
struct Rgba {
    Vec3 c;
    double a = 0;
};

struct FloatImage {
    int width = 0, height = 0;
    std::vector<Rgba> px;
    FloatImage() = default;
    // New pixels start black with coverage 0. Widening before the product keeps it from
    // overflowing int.
    FloatImage(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h)) {}
    // Rows lie one after another. Nothing checks x and y, so callers must stay inside the image.
    Rgba& at(int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
};

} // namespace runeart
