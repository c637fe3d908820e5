// runepairs: how far each reversible rune's two pictures differ when they are
// shown as small as a spread shows them.
//
//   runepairs DATA_DIR [--min PERCENT] [--size WxH]
//
// Both pictures of a pair are drawn at spread size (56 x 74 by default) the way
// the program's image controls draw them: stretched with smooth pixmap scaling.
// A pixel's figure is how far its lightness stands out of the median of the
// stone round it (dark grooves and bright inlays alike), less what the stone's
// own grain reaches away from the letter. Only the pixels where either picture
// has a groove are weighed. The figure printed for a pair is the share of that
// weighed figure which the other picture does not show within two pixels:
// 0 % when the two show the same letter, 100 % when their strokes lie apart
// everywhere. A stroke moved by a pixel or two does not count, since nobody
// sees that at this size. A pair below --min PERCENT is named and makes the
// exit status 1.

#include "glyphpath.h"
#include "runes.h"
#include "styles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace runeart;

namespace {

constexpr int kMedianRadius = 5;      // wider than a groove at spread size
constexpr double kGrooveMargin = 1.0; // the lit and shaded lips belong to the groove
constexpr double kGrainShare = 0.8;   // grain level: this quantile of the figure away from the letter
constexpr int kShiftTolerance = 2;    // pixels

QImage atSpreadSize(const QString& path, int width, int height) {
    const QImage source(path);
    if (source.isNull()) return {};
    QImage small(width, height, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    QPainter p(&small);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, width, height), source);
    p.end();
    return small.convertToFormat(QImage::Format_ARGB32);
}

// How far each pixel stands out of the stone round it and above the grain
// (0 outside the stone); `grooves` tells where the letter is cut.
std::vector<double> figureOf(const QImage& img, const std::vector<double>& grooves) {
    const int w = img.width(), h = img.height();
    const size_t n = size_t(w) * size_t(h);
    std::vector<double> light(n), figure(n, 0.0);
    std::vector<bool> stone(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            light[i] = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
            stone[i] = qAlpha(c) >= 250;
        }
    std::vector<double> window;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!stone[i]) continue;
            window.clear();
            for (int v = std::max(0, y - kMedianRadius); v <= std::min(h - 1, y + kMedianRadius); ++v)
                for (int u = std::max(0, x - kMedianRadius); u <= std::min(w - 1, x + kMedianRadius); ++u)
                    if (stone[size_t(v) * size_t(w) + size_t(u)])
                        window.push_back(light[size_t(v) * size_t(w) + size_t(u)]);
            auto mid = window.begin() + std::ptrdiff_t(window.size() / 2);
            std::nth_element(window.begin(), mid, window.end());
            figure[i] = std::abs(light[i] - *mid);
        }
    std::vector<double> grain;
    for (size_t i = 0; i < n; ++i)
        if (stone[i] && grooves[i] == 0.0) grain.push_back(figure[i]);
    if (grain.empty()) return figure;
    auto level = grain.begin() + std::ptrdiff_t(kGrainShare * double(grain.size() - 1));
    std::nth_element(grain.begin(), level, grain.end());
    for (double& f : figure) f = std::max(0.0, f - *level);
    return figure;
}

// Coverage 0..1 of the letter's grooves, stretched to the given size like the picture.
std::vector<double> grooves(int rune, bool reversed, int width, int height) {
    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width / kDesignW, height / kDesignH);
    p.setPen(QPen(Qt::white, 2.0 * (kGrooveHalfWidth + kGrooveMargin), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    for (const Polyline& pl : glyphStrokes(rune, reversed))
        p.drawPath(strokePath(pl, [](const Pt& q) {
            return QPointF(kGlyphCentreX + q.x * kGlyphHeight, kGlyphTop + q.y * kGlyphHeight);
        }));
    p.end();
    std::vector<double> cover(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cover[size_t(y) * size_t(width) + size_t(x)] = qAlpha(mask.pixel(x, y)) / 255.0;
    return cover;
}

// Each value replaced by the largest within `radius` pixels.
std::vector<double> nearMax(const std::vector<double>& v, int width, int height, int radius) {
    std::vector<double> out(v.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double m = 0.0;
            for (int j = std::max(0, y - radius); j <= std::min(height - 1, y + radius); ++j)
                for (int i = std::max(0, x - radius); i <= std::min(width - 1, x + radius); ++i)
                    m = std::max(m, v[size_t(j) * size_t(width) + size_t(i)]);
            out[size_t(y) * size_t(width) + size_t(x)] = m;
        }
    return out;
}

// Percent of the figure in the grooves of either picture that the other does
// not show within the shift tolerance.
double unshared(const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& ga,
                const std::vector<double>& gb, int width, int height) {
    const std::vector<double> nearA = nearMax(a, width, height, kShiftTolerance);
    const std::vector<double> nearB = nearMax(b, width, height, kShiftTolerance);
    double differ = 0.0, total = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double weight = std::max(ga[i], gb[i]);
        differ += weight * (std::max(0.0, a[i] - nearB[i]) + std::max(0.0, b[i] - nearA[i]));
        total += weight * (a[i] + b[i]);
    }
    return total > 0.0 ? 100.0 * differ / total : 0.0;
}

int usage() {
    std::fprintf(stderr, "usage: runepairs DATA_DIR [--min PERCENT] [--size WxH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    double minimum = 0.0;
    int width = 56, height = 74;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--min" && i + 1 < argc)
            minimum = std::atof(argv[++i]);
        else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 8 || height < 8)
                return usage();
        } else if (!a.empty() && a[0] != '-' && dataDir.empty())
            dataDir = a;
        else
            return usage();
    }
    if (dataDir.empty()) return usage();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    // The styles are the folders style1, style2, ... that DATA_DIR/styles holds.
    int styles = 0;
    while (std::filesystem::is_directory(dataDir + "/styles/style" + std::to_string(styles + 1))) ++styles;
    if (styles == 0) {
        std::fprintf(stderr, "runepairs: no style folders in %s/styles\n", dataDir.c_str());
        return 1;
    }
    std::printf("%-9s", "rune");
    for (int k = 1; k <= styles; ++k) std::printf(" %6s", ("style" + std::to_string(k)).c_str());
    std::printf("  %6s\n", "least");
    double least = 1e9;
    std::string leastWhere;
    std::vector<std::string> faults;
    for (int rev = kRunes; rev < kRuneStates; ++rev) {
        const int up = runeOfState(rev).rune;
        const std::string& name = glyph(up).name;
        const std::vector<double> gu = grooves(up, false, width, height),
                                  gr = grooves(up, true, width, height);
        std::printf("%-9s", name.c_str());
        double rowLeast = 1e9;
        for (int k = 1; k <= styles; ++k) {
            auto path = [&](int state) {
                char file[64];
                std::snprintf(file, sizeof file, "/styles/style%d/rune%02d.gif", k, state);
                return QString::fromStdString(dataDir + file);
            };
            const QImage a = atSpreadSize(path(up), width, height);
            const QImage b = atSpreadSize(path(rev), width, height);
            char line[160];
            if (a.isNull() || b.isNull()) {
                std::printf(" %6s", "-");
                std::snprintf(line, sizeof line, "style%d: cannot read state %d or %d", k, up, rev);
                faults.push_back(line);
                continue;
            }
            const double d = unshared(figureOf(a, gu), figureOf(b, gr), gu, gr, width, height);
            std::printf(" %5.1f%%", d);
            rowLeast = std::min(rowLeast, d);
            if (d < least) {
                least = d;
                leastWhere = name + " in style" + std::to_string(k);
            }
            if (d < minimum) {
                std::snprintf(line, sizeof line,
                              "style%d: %s (states %d and %d) differs by %.1f %%, less than %.1f %%", k,
                              name.c_str(), up, rev, d, minimum);
                faults.push_back(line);
            }
        }
        std::printf("  %5.1f%%\n", rowLeast);
    }
    std::printf("least: %.1f %% (%s) at %dx%d\n", least, leastWhere.c_str(), width, height);
    std::fflush(stdout);
    for (const std::string& f : faults) std::fprintf(stderr, "runepairs: %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
}
