/*
 * Turns 0..1 colours into a small 8-bit palette and then maps pixels onto it. The palette starts
 * as counted distinct colours, which are split into boxes by spread and whose means are then moved
 * by k-means. Mapping picks the nearest entry for each set pixel and passes the leftover error to
 * pixels not yet visited. Both stages measure distance in the same channel-weighted space, so
 * "nearest" means the same in each. No state is kept between calls.
 */
#include "quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace runeart {

namespace {

// Channel weights: the eye tells greens apart best, blues least.
constexpr double kW[3] = {0.80, 1.00, 0.60};

struct Entry {
    std::array<double, 3> c; // weighted 0..255 coordinates
    double count;
};

// Holds indices into the entry list, not colours; each entry sits in exactly one box.
struct Box {
    std::vector<int> items;
    double error = 0.0;
    int axis = 0;
};

// Error is the count-weighted sum of squared deviations over the three channels, found in one pass
// as s2 - s*s/n. With values 10 and 20 and counts 1 and 3 in one channel: s = 70, s2 = 1300, n =
// 4, giving 1300 - 1225 = 75. The box must not be empty, since n is a divisor.
void measure(Box& b, const std::vector<Entry>& e) {
    double n = 0, s[3] = {0, 0, 0}, s2[3] = {0, 0, 0};
    for (int i : b.items) {
        for (int k = 0; k < 3; ++k) {
            s[k] += e[size_t(i)].c[size_t(k)] * e[size_t(i)].count;
            s2[k] += e[size_t(i)].c[size_t(k)] * e[size_t(i)].c[size_t(k)] * e[size_t(i)].count;
        }
        n += e[size_t(i)].count;
    }
    double best = -1.0;
    b.error = 0.0;
    for (int k = 0; k < 3; ++k) {
        double var = s2[k] - s[k] * s[k] / n;
        b.error += var;
        if (var > best) {
            best = var;
            b.axis = k;
        }
    }
    // Rounding can leave a tiny remainder for a single colour; zero keeps the splitting loop from
    // choosing a box it cannot divide.
    if (b.items.size() < 2) b.error = 0.0;
}

double dist2(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

std::array<double, 3> toWeighted(const Vec3& c) {
    return {std::clamp(c.r, 0.0, 1.0) * 255.0 * kW[0], std::clamp(c.g, 0.0, 1.0) * 255.0 * kW[1],
            std::clamp(c.b, 0.0, 1.0) * 255.0 * kW[2]};
}

Rgb8 fromWeighted(const std::array<double, 3>& c) {
    auto ch = [](double v, double w) { return uint8_t(std::clamp(std::lround(v / w), 0L, 255L)); };
    return {ch(c[0], kW[0]), ch(c[1], kW[1]), ch(c[2], kW[2])};
}

} // namespace

std::vector<Rgb8> buildPalette(const std::vector<Vec3>& colours, int maxColours) {
    // Distinct colours at 8 bits with their counts, in a fixed order.
    std::map<uint32_t, double> hist;
    for (const Vec3& c : colours) {
        auto q = [](double v) { return uint32_t(std::clamp(std::lround(v * 255.0), 0L, 255L)); };
        // Red takes the high bits, so the ordered map yields entries sorted by red, then green,
        // then blue, whatever the pixel order.
        hist[(q(c.r) << 16) | (q(c.g) << 8) | q(c.b)] += 1.0;
    }
    std::vector<Entry> e;
    e.reserve(hist.size());
    for (const auto& [key, n] : hist) {
        Vec3 c{((key >> 16) & 255) / 255.0, ((key >> 8) & 255) / 255.0, (key & 255) / 255.0};
        e.push_back({toWeighted(c), n});
    }
    // Few enough colours are returned exactly, without averaging. Empty input also ends here with
    // an empty palette.
    if (int(e.size()) <= maxColours) {
        std::vector<Rgb8> pal;
        for (const Entry& x : e) pal.push_back(fromWeighted(x.c));
        return pal;
    }

    std::vector<Box> boxes(1);
    for (int i = 0; i < int(e.size()); ++i) boxes[0].items.push_back(i);
    measure(boxes[0], e);
    while (int(boxes.size()) < maxColours) {
        size_t pick = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].error > boxes[pick].error) pick = i;
        if (boxes[pick].error <= 0.0) break;
        Box& b = boxes[pick];
        int ax = b.axis;
        std::stable_sort(b.items.begin(), b.items.end(), [&](int p, int q) {
            return e[size_t(p)].c[size_t(ax)] < e[size_t(q)].c[size_t(ax)];
        });
        double total = 0;
        for (int i : b.items) total += e[size_t(i)].count;
        double acc = 0;
        size_t cut = 1;
        // Cuts at the weighted median but stops one short of the end, so both halves keep an item.
        // With sorted counts 1, 1, 8 half the total is 5, the sum only reaches 2, and cut = 2
        // leaves the heavy colour alone.
        for (size_t i = 0; i < b.items.size() - 1; ++i) {
            acc += e[size_t(b.items[i])].count;
            cut = i + 1;
            if (acc >= total / 2.0) break;
        }
        Box nb;
        nb.items.assign(b.items.begin() + long(cut), b.items.end());
        b.items.resize(cut);
        measure(b, e);
        measure(nb, e);
        // Must come after both measurements: growing the vector can move the boxes and leave the
        // reference b dangling.
        boxes.push_back(std::move(nb));
    }

    std::vector<std::array<double, 3>> centres;
    for (const Box& b : boxes) {
        std::array<double, 3> s{0, 0, 0};
        double n = 0;
        for (int i : b.items) {
            for (size_t k = 0; k < 3; ++k) s[k] += e[size_t(i)].c[k] * e[size_t(i)].count;
            n += e[size_t(i)].count;
        }
        for (size_t k = 0; k < 3; ++k) s[k] /= n;
        centres.push_back(s);
    }

    // Refine: k-means over the distinct colours.
    for (int round = 0; round < 8; ++round) {
        // Slots 0 to 2 sum the weighted channels and slot 3 the pixel count.
        std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
        for (const Entry& x : e) {
            size_t best = 0;
            double bd = 1e30;
            for (size_t k = 0; k < centres.size(); ++k) {
                double d = dist2(x.c, centres[k]);
                if (d < bd) {
                    bd = d;
                    best = k;
                }
            }
            for (size_t k = 0; k < 3; ++k) acc[best][k] += x.c[k] * x.count;
            acc[best][3] += x.count;
        }
        // A centre that attracted no colour stays where it was, which also avoids dividing by
        // zero.
        for (size_t k = 0; k < centres.size(); ++k)
            if (acc[k][3] > 0)
                centres[k] = {acc[k][0] / acc[k][3], acc[k][1] / acc[k][3], acc[k][2] / acc[k][3]};
    }

    std::vector<Rgb8> pal;
    for (const auto& c : centres) {
        Rgb8 p = fromWeighted(c);
        // Different centres can round to the same 8-bit colour, so the palette may be shorter than
        // maxColours.
        if (std::find(pal.begin(), pal.end(), p) == pal.end()) pal.push_back(p);
    }
    return pal;
}

// Pixels and mask are stored row by row, width * height long. The palette needs at least one entry
// if any mask bit is set, and index plus paletteOffset must fit in a byte.
std::vector<uint8_t> mapToPalette(const std::vector<Vec3>& pixels, const std::vector<bool>& mask, int width,
                                  int height, const std::vector<Rgb8>& palette, int paletteOffset,
                                  uint8_t unsetIndex, double ditherStrength) {
    std::vector<std::array<double, 3>> pw;
    for (const Rgb8& p : palette) pw.push_back({p.r * kW[0], p.g * kW[1], p.b * kW[2]});
    std::vector<std::array<double, 3>> work(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) work[i] = toWeighted(pixels[i]);
    std::vector<uint8_t> out(pixels.size(), unsetIndex);
    for (int y = 0; y < height; ++y) {
        bool rtl = (y % 2) == 1; // serpentine scan
        for (int s = 0; s < width; ++s) {
            int x = rtl ? width - 1 - s : s;
            size_t idx = size_t(y) * size_t(width) + size_t(x);
            if (!mask[idx]) continue;
            std::array<double, 3> c = work[idx];
            // Received error can push a value out of range; clamping before the search limits how
            // much error is carried on.
            for (size_t k = 0; k < 3; ++k) c[k] = std::clamp(c[k], 0.0, 255.0 * kW[k]);
            size_t best = 0;
            double bd = 1e30;
            for (size_t k = 0; k < pw.size(); ++k) {
                double d = dist2(c, pw[k]);
                if (d < bd) {
                    bd = d;
                    best = k;
                }
            }
            out[idx] = uint8_t(int(best) + paletteOffset);
            if (ditherStrength <= 0.0) continue;
            std::array<double, 3> err;
            for (size_t k = 0; k < 3; ++k) err[k] = (c[k] - pw[best][k]) * ditherStrength;
            // Mirrors dx on right-to-left rows so that error goes only to unvisited pixels: at x =
            // 5 on row 1, push(1, 0) reaches x = 4. Shares falling outside the image or on unset
            // pixels are dropped, not handed to other neighbours.
            auto push = [&](int dx, int dy, double f) {
                int nx = x + (rtl ? -dx : dx), ny = y + dy;
                if (nx < 0 || nx >= width || ny >= height) return;
                size_t n = size_t(ny) * size_t(width) + size_t(nx);
                if (!mask[n]) return;
                for (size_t k = 0; k < 3; ++k) work[n][k] += err[k] * f;
            };
            push(1, 0, 7.0 / 16.0);
            push(-1, 1, 3.0 / 16.0);
            push(0, 1, 5.0 / 16.0);
            push(1, 1, 1.0 / 16.0);
        }
    }
    return out;
}

} // namespace runeart
