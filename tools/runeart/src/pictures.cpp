/*
 * Paints the program's splash screen, backgrounds, reading panel, gliding figures and icons, and
 * saves them as PNG files. Most pictures begin as noise computed pixel by pixel; the skies collect
 * their light in a Canvas, get stars added and become a QImage, on which a QPainter then draws
 * lettering and stones. stoneImage() is the bridge from the stone renderer to QImage. Random
 * details come from fixed seeds, so the order of draws is part of each picture. writePictures()
 * runs it all and needs a live QGuiApplication and an existing folder; a failed write ends it with
 * an exception.
 */
#include "pictures.h"

#include "glyphpath.h"
#include "noise.h"
#include "runes.h"
#include "stone.h"

#include <QFont>
#include <QFontDatabase>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

namespace runeart {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Clamping comes before rounding, so light above 1 saturates instead of wrapping round in a byte.
// 0.5 gives 127.5 and rounds to 128.
int to8(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// An additive light canvas: skies are painted into it, then converted.
struct Canvas {
    int w, h;
    // Values may pass 1 while stars add up; toImage() cuts them off at the end.
    std::vector<Vec3> c;
    Canvas(int w_, int h_) : w(w_), h(h_), c(size_t(w_) * size_t(h_)) {}
    Vec3& at(int x, int y) { return c[size_t(y) * size_t(w) + size_t(x)]; }
    QImage toImage() const {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Vec3& v = c[size_t(y) * size_t(w) + size_t(x)];
                img.setPixel(x, y, qRgb(to8(v.r), to8(v.g), to8(v.b)));
            }
        return img;
    }
};

// One star: a soft core, a faint halo and, for bright ones, four thin rays.
// With wrap the star repeats across the edges, for tiles.
void addStar(Canvas& cv, double sx, double sy, double radius, double intensity, const Vec3& colour, bool wrap,
             double rays = 0.0) {
    // Half the side of the square that is visited, in pixels. Radius 0.45 without rays gives
    // ceil(2.25) + 1 = 4; radius 0.8 with rays gives ceil(11.2) + 1 = 13, since the rays reach
    // much further than the halo.
    int reach = int(std::ceil(std::max(radius * 5.0, rays > 0 ? radius * 14.0 : 0.0))) + 1;
    for (int j = -reach; j <= reach; ++j) {
        for (int i = -reach; i <= reach; ++i) {
            int px = int(std::floor(sx)) + i, py = int(std::floor(sy)) + j;
            if (wrap) {
                // The width is added because the remainder of a negative number is negative: -3 in
                // a tile 280 wide becomes 277.
                px = ((px % cv.w) + cv.w) % cv.w;
                py = ((py % cv.h) + cv.h) % cv.h;
            } else if (px < 0 || py < 0 || px >= cv.w || py >= cv.h) {
                continue;
            }
            // The distance is measured from the position before wrapping. Taken from px and py, a
            // pixel across the edge would seem a whole tile away and stay dark.
            double dx = std::floor(sx) + i + 0.5 - sx, dy = std::floor(sy) + j + 0.5 - sy;
            double d2 = dx * dx + dy * dy;
            double v =
                std::exp(-d2 / (2.0 * radius * radius)) + 0.08 * std::exp(-std::sqrt(d2) / (1.5 * radius));
            if (rays > 0) {
                double ax = std::fabs(dx), ay = std::fabs(dy);
                // Each ray fades within about half a pixel across its axis but over four radii
                // along it, which makes the thin cross.
                v += rays * (std::exp(-ay / 0.45) * std::exp(-ax / (4.0 * radius)) +
                             std::exp(-ax / 0.45) * std::exp(-ay / (4.0 * radius)));
            }
            cv.at(px, py) += colour * (intensity * v);
        }
    }
}

// One draw decides: 15 % of the stars are warm, 20 % bluish and the rest nearly white.
Vec3 starColour(Rng& r) {
    double t = r.uniform();
    if (t < 0.15) return rgb8(255, 214, 170);
    if (t < 0.35) return rgb8(190, 210, 255);
    return rgb8(240, 244, 255);
}

// A field of stars of many sizes.
void starField(Canvas& cv, uint32_t seed, double density, bool wrap, double dim = 1.0,
               const std::function<double(double, double)>& calm = nullptr) {
    Rng r(seed);
    // The density counts stars per 1000 pixels, so 450 x 360 at 4.0 gives 648 stars.
    int n = int(cv.w * cv.h * density / 1000.0);
    for (int k = 0; k < n; ++k) {
        // Each star takes five draws in a fixed order: x, y, size, colour and brightness. An
        // added, dropped or moved draw changes every star after it.
        double x = r.range(0.0, cv.w), y = r.range(0.0, cv.h);
        double size = r.uniform();
        Vec3 col = starColour(r);
        double quiet = calm ? calm(x, y) : 1.0;
        double bright = dim * quiet;
        // About 82 % of the stars are small, 15 % middling and 3 % large with rays. The calm
        // factor dims the light of a star and, for large ones, the strength of the rays once more.
        if (size < 0.82)
            addStar(cv, x, y, 0.45, r.range(0.15, 0.55) * bright, col, wrap);
        else if (size < 0.97)
            addStar(cv, x, y, 0.6, r.range(0.45, 0.85) * bright, col, wrap);
        else
            addStar(cv, x, y, 0.8, r.range(0.8, 1.0) * bright, col, wrap, 0.35 * quiet);
    }
}

// Blur of an ARGB32 premultiplied image: three box passes each way.
QImage blurred(const QImage& src, int radius) {
    // Averaging needs premultiplied colour; otherwise the colour stored in transparent pixels
    // would bleed into the edges.
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    std::vector<double> ch[4];
    for (auto& c : ch) c.assign(size_t(w) * size_t(h), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb p = img.pixel(x, y);
            size_t i = size_t(y) * size_t(w) + size_t(x);
            ch[0][i] = qAlpha(p);
            ch[1][i] = qRed(p);
            ch[2][i] = qGreen(p);
            ch[3][i] = qBlue(p);
        }
    std::vector<double> tmp(std::max(w, h));
    // Repeated box averages come close to a Gaussian. Each pass spreads by the radius, so radius 4
    // reaches 12 pixels in all.
    for (int pass = 0; pass < 3; ++pass) {
        for (auto& c : ch) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    double s = 0;
                    int n = 0;
                    for (int k = -radius; k <= radius; ++k) {
                        int xx = x + k;
                        if (xx >= 0 && xx < w) {
                            s += c[size_t(y) * size_t(w) + size_t(xx)];
                        }
                        // Places outside the image count too, as empty ones, so the result fades
                        // at the border. With radius 4, the first pixel of an evenly filled row
                        // keeps 5/9 of its value in one horizontal pass.
                        ++n;
                    }
                    // The row goes through tmp because writing into c at once would feed averaged
                    // values to the next pixels.
                    tmp[size_t(x)] = s / n;
                }
                for (int x = 0; x < w; ++x) c[size_t(y) * size_t(w) + size_t(x)] = tmp[size_t(x)];
            }
            for (int x = 0; x < w; ++x) {
                for (int y = 0; y < h; ++y) {
                    double s = 0;
                    int n = 0;
                    for (int k = -radius; k <= radius; ++k) {
                        int yy = y + k;
                        if (yy >= 0 && yy < h) s += c[size_t(yy) * size_t(w) + size_t(x)];
                        ++n;
                    }
                    tmp[size_t(y)] = s / n;
                }
                for (int y = 0; y < h; ++y) c[size_t(y) * size_t(w) + size_t(x)] = tmp[size_t(y)];
            }
        }
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            int a = std::clamp(int(std::lround(ch[0][i])), 0, 255);
            // No colour may exceed alpha in premultiplied form, and rounding the channels
            // separately could break that by one step.
            auto cl = [a](double v) { return std::clamp(int(std::lround(v)), 0, a); };
            out.setPixel(x, y, qRgba(cl(ch[1][i]), cl(ch[2][i]), cl(ch[3][i]), a));
        }
    return out;
}

// A soft shadow shaped like the image's opaque part.
QImage shadowOf(const QImage& img, int radius, double opacity) {
    QImage s(img.size(), QImage::Format_ARGB32_Premultiplied);
    s.fill(Qt::transparent);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Alpha 255 at opacity 0.75 becomes 191. Black needs no premultiplying, so the pixel
            // can be set as it is.
            int a = int(qAlpha(img.pixel(x, y)) * opacity);
            s.setPixel(x, y, qRgba(0, 0, 0, a));
        }
    return blurred(s, radius);
}

// A stone picture placed with a turn and a soft shadow below it.
void placeStone(QPainter& p, const QImage& stone, double cx, double cy, double angle) {
    // Room for the shadow to spread: its blur of radius 4 reaches 12 pixels, and with less padding
    // it would be cut off straight.
    const int pad = 16;
    QImage padded(stone.width() + 2 * pad, stone.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    {
        // The inner block ends this painter before shadowOf() reads the image.
        QPainter q(&padded);
        q.drawImage(pad, pad, stone);
    }
    QImage shadow = shadowOf(padded, 4, 0.75);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The offset is applied before the turn, so the shadow falls to the lower right on the page
    // however the stone is turned.
    p.translate(cx + 4, cy + 6);
    p.rotate(angle);
    // The image is centred on the origin, so it turns about its own middle.
    p.drawImage(QPointF(-padded.width() / 2.0, -padded.height() / 2.0), shadow);
    p.restore();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(cx, cy);
    p.rotate(angle);
    p.drawImage(QPointF(-padded.width() / 2.0, -padded.height() / 2.0), padded);
    p.restore();
}

// ------------------------------------------------------------ the title
// Angular capitals in the manner of carved runes, each a set of strokes in a
// box one unit high; width gives the advance.
struct Letter {
    // In units of the letter height, like the points below; y runs from 0 at the top to 1 at the
    // foot.
    double width;
    std::vector<std::vector<QPointF>> strokes;
};

Letter letterOf(char ch) {
    switch (ch) {
    case 'T':
        return {0.78, {{{0.0, 0.08}, {0.39, 0.0}, {0.78, 0.08}}, {{0.39, 0.0}, {0.39, 1.0}}}};
    case 'E':
        return {0.62, {{{0.62, 0.0}, {0.0, 0.0}, {0.0, 1.0}, {0.62, 1.0}}, {{0.0, 0.5}, {0.48, 0.44}}}};
    case 'S':
        return {0.64,
                {{{0.62, 0.1},
                  {0.5, 0.0},
                  {0.12, 0.0},
                  {0.02, 0.1},
                  {0.02, 0.38},
                  {0.12, 0.48},
                  {0.52, 0.52},
                  {0.62, 0.62},
                  {0.62, 0.9},
                  {0.52, 1.0},
                  {0.12, 1.0},
                  {0.0, 0.9}}}};
    case 'I':
        return {0.1, {{{0.05, 0.0}, {0.05, 1.0}}}};
    case 'V':
        return {0.76, {{{0.0, 0.0}, {0.38, 1.0}, {0.76, 0.0}}}};
    case 'A':
        return {0.76, {{{0.0, 1.0}, {0.38, 0.0}, {0.76, 1.0}}, {{0.17, 0.6}, {0.59, 0.52}}}};
    case 'R':
        return {0.68,
                {{{0.0, 1.0}, {0.0, 0.0}, {0.52, 0.0}, {0.64, 0.1}, {0.64, 0.38}, {0.52, 0.48}, {0.0, 0.48}},
                 {{0.3, 0.48}, {0.68, 1.0}}}};
    default:
        // Any other character draws nothing and leaves a gap half a letter high in width.
        return {0.5, {}};
    }
}

QPainterPath titlePath(const std::string& text, double height, double stroke, double gap) {
    QPainterPath centre;
    double x = 0.0;
    for (char ch : text) {
        Letter l = letterOf(ch);
        for (const auto& s : l.strokes) {
            // moveTo() begins a separate subpath, so the strokes of a letter are not joined to
            // each other. Every stroke must hold at least one point.
            centre.moveTo(x + s[0].x() * height, s[0].y() * height);
            for (size_t i = 1; i < s.size(); ++i) centre.lineTo(x + s[i].x() * height, s[i].y() * height);
        }
        // With height 56 and gap 11.2, a T moves the next letter on by 0.78 * 56 + 11.2 = 54.88
        // pixels.
        x += l.width * height + gap;
    }
    QPainterPathStroker st;
    st.setWidth(stroke);
    st.setJoinStyle(Qt::MiterJoin);
    // Sharp corners such as the foot of the V would otherwise run out into long spikes.
    st.setMiterLimit(3.0);
    st.setCapStyle(Qt::SquareCap);
    // Overlapping strokes merge into one outline here; without that, the pen in drawTitle() would
    // draw seams inside the letters.
    return st.createStroke(centre).simplified();
}

void drawTitle(QImage& img, const std::string& text, double cx, double top, double height) {
    const double stroke = height * 0.15;
    QPainterPath path = titlePath(text, height, stroke, height * 0.2);
    QRectF b = path.boundingRect();
    // The square caps reach outside the letter boxes, so the title is placed by its real bounds:
    // centred on cx, with its upper edge at top. The bounds are then taken again because the
    // gradient below needs the final position.
    path.translate(cx - b.center().x(), top - b.top());
    b = path.boundingRect();

    // Warm glow behind the letters.
    QImage glow(img.size(), QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter g(&glow);
        g.setRenderHint(QPainter::Antialiasing, true);
        // The pen widens the letters by half its width on each side. At height 56 the stroke is
        // 8.4 and the pen 7.56, which adds 3.78 pixels all round.
        g.setPen(QPen(QColor(255, 190, 80, 200), stroke * 0.9));
        g.setBrush(QColor(255, 190, 80, 200));
        g.drawPath(path);
    }
    // The glow has a layer of its own so that the blur does not touch the picture under it.
    glow = blurred(glow, 5);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setOpacity(0.75);
    p.drawImage(0, 0, glow);
    // Without this the shadow and the gold would also be painted at 75 %.
    p.setOpacity(1.0);
    // Drop shadow.
    p.save();
    p.translate(2.5, 3.0);
    p.fillPath(path, QColor(0, 0, 20, 170));
    p.restore();
    // Gold body: bright at the top, deep amber below, with a band of light.
    QLinearGradient gold(0, b.top(), 0, b.bottom());
    gold.setColorAt(0.0, QColor(255, 248, 200));
    gold.setColorAt(0.30, QColor(250, 212, 110));
    gold.setColorAt(0.52, QColor(196, 134, 36));
    // The jump from dark to light between 0.52 and 0.58 is what reads as a reflection across the
    // metal.
    gold.setColorAt(0.58, QColor(236, 186, 84));
    gold.setColorAt(1.0, QColor(150, 90, 20));
    p.setPen(QPen(QColor(60, 30, 4), 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(gold);
    p.drawPath(path);
    // A bevel: a thin light line inside the top left edges.
    QPainterPath inner = path.translated(0.8, 0.8).intersected(path);
    p.setPen(QPen(QColor(255, 255, 230, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    // Taking away the copy moved right and down leaves slivers on the edges that face up and left,
    // so the lower right edges get no light line.
    p.drawPath(path.subtracted(inner));
}

// ------------------------------------------------------------ the pictures

QImage splash() {
    const int W = 450, H = 360;
    Canvas cv(W, H);
    // Calm, darker box where the loading messages are written.
    auto calm = [](double x, double y) {
        // The box is flat for 62 pixels to each side of x = 99 and 30 above and below y = 152.
        // Inside it the result is 1 - 0.72 = 0.28, and outside it climbs smoothly towards 1.
        double dx = std::max(0.0, std::fabs(x - 99.0) - 62.0) / 34.0;
        double dy = std::max(0.0, std::fabs(y - 152.0) - 30.0) / 26.0;
        return 1.0 - 0.72 * std::exp(-(dx * dx + dy * dy) * 2.2);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double t = double(y) / H;
            Vec3 col = lerp(rgb8(6, 12, 46), rgb8(14, 34, 98), t);
            // A glow of deep blue behind the stones.
            double gx = (x - 320.0) / 170.0, gy = (y - 210.0) / 150.0;
            col = lerp(col, rgb8(36, 66, 150), 0.45 * std::exp(-(gx * gx + gy * gy) * 2.0));
            double neb = fbm(x / 90.0, y / 90.0, 5, 0xA11u);
            double neb2 = fbm(x / 45.0 + 7.0, y / 45.0, 4, 0xA13u);
            // Noise at or below 0 adds nothing, so the violet stands in separate clouds instead of
            // tinting the whole sky.
            col = lerp(col, rgb8(70, 50, 140), 0.35 * smoothstep(0.0, 0.55, neb));
            col = lerp(col, rgb8(40, 110, 170), 0.22 * smoothstep(0.1, 0.6, neb2));
            double q = calm(x, y);
            // In the middle of the calm box this is 0.45 + 0.55 * 0.28, about 0.60 of the
            // brightness.
            col = col * (0.45 + 0.55 * q);
            cv.at(x, y) = col;
        }
    // The stars take the same calm function, since they are added after the sky has been dimmed.
    starField(cv, 0x51A5u, 4.0, false, 1.0, calm);
    QImage img = cv.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);

    // Each letter used here has a case in letterOf(); a new one needs its own strokes there.
    drawTitle(img, "TESSIVAR", W / 2.0, 20.0, 56.0);

    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        // A thin golden rule under the title.
        QLinearGradient rule(60, 0, 390, 0);
        // Both ends have alpha 0, so the line fades out instead of stopping.
        rule.setColorAt(0.0, QColor(230, 180, 80, 0));
        rule.setColorAt(0.5, QColor(240, 200, 110, 220));
        rule.setColorAt(1.0, QColor(230, 180, 80, 0));
        p.setPen(QPen(QBrush(rule), 1.2));
        p.drawLine(QPointF(60, 93.5), QPointF(390, 93.5));

        // A fan of stones to the right, and two small ones below the messages.
        placeStone(p, stoneImage(0, 84, 112, 19, false), 246, 212, -13.0); // granite Raido
        placeStone(p, stoneImage(4, 78, 104, 10, false), 404, 206, 12.0);  // ruby Fehu
        // Drawn after its two neighbours, so it lies on top where they overlap.
        placeStone(p, stoneImage(7, 93, 124, 2, false), 324, 196, 2.0);    // midnight Ansuz
        placeStone(p, stoneImage(2, 54, 72, 9, false), 58, 280, -16.0);    // green marble Algiz
        placeStone(p, stoneImage(9, 54, 72, 23, false), 128, 290, 9.0);    // wood Sowilo
        placeStone(p, stoneImage(8, 54, 72, 24, false), 196, 302, -5.0);   // golden blank stone

        // The word printed before the version number, which is written at
        // (392, 324) in white 14 point Arial.
        QFont f("Liberation Sans");
        // A size in pixels does not depend on the screen's resolution, as one in points would.
        f.setPixelSize(19);
        f.setStyleStrategy(QFont::PreferAntialias);
        p.setFont(f);
        // The right edge is at 386, and the text is aligned to it, which leaves six pixels before
        // the number.
        QRectF box(250, 324, 136, 22);
        p.setPen(QColor(0, 0, 20, 200));
        // A dark copy one pixel down and right goes first, to set the light word off from the sky.
        p.drawText(box.translated(1, 1), Qt::AlignRight | Qt::AlignVCenter, "Version");
        p.setPen(QColor(250, 250, 255));
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, "Version");
    }
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage backgroundTile() {
    // The sides must stay whole multiples of the noise cell, 5 * 56 and 8 * 56. Another size needs
    // new periods in both fbmTiled() calls, or seams appear.
    const int W = 280, H = 448;
    Canvas cv(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Periodic noise (56 px cells: 5 across, 8 down) tiles without seams.
            double n1 = fbmTiled(x / 56.0, y / 56.0, 5, 0xB61u, 5, 8);
            double n2 = fbmTiled(x / 56.0, y / 56.0, 4, 0xB63u, 5, 8);
            Vec3 col = rgb8(4, 8, 26);
            col = lerp(col, rgb8(26, 20, 64), 0.55 * smoothstep(-0.05, 0.5, n1));
            col = lerp(col, rgb8(10, 38, 70), 0.45 * smoothstep(0.0, 0.55, n2));
            cv.at(x, y) = col;
        }
    // Wrapping carries stars at the border over to the opposite side, so they are not cut where
    // tiles meet.
    starField(cv, 0xB65u, 3.2, true, 0.9);
    return cv.toImage();
}

QImage readingPanel() {
    const int W = 280, H = 380;
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double m = fbm(x / 60.0, y / 60.0, 5, 0xC01u);
            // Scaled 12 times longer down than across, which draws the noise out into upright
            // threads.
            double fibre = fbm(x / 2.5, y / 30.0, 2, 0xC03u);
            double speck = fbm(x / 4.0, y / 4.0, 2, 0xC05u);
            Vec3 col = lerp(rgb8(246, 236, 208), rgb8(232, 216, 178), smoothstep(-0.3, 0.5, m));
            col = col * (1.0 + 0.012 * fibre);
            if (speck > 0.45) col = col * 0.97;
            // Edges aged a little darker.
            double ex = std::min(x + 0.5, W - x - 0.5), ey = std::min(y + 0.5, H - y - 0.5);
            // The noise shifts the distance to the nearest edge by up to about 6 pixels, so the
            // stain has a ragged border. It is strongest where e is 0 or less and gone at 16.
            double e = std::min(ex, ey) + 6.0 * fbm(x / 20.0, y / 20.0, 3, 0xC07u);
            col = lerp(col, rgb8(196, 160, 110), 0.55 * (1.0 - smoothstep(0.0, 16.0, e)));
            img.setPixel(x, y, qRgb(to8(col.r), to8(col.g), to8(col.b)));
        }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A fine double rule just inside the edge, with a small diamond at each corner.
    p.setPen(QPen(QColor(130, 90, 46, 150), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half pixel puts the one-pixel pen on pixel centres; on whole coordinates antialiasing
    // would smear it over two pixels.
    p.drawRect(QRectF(3.5, 3.5, W - 7.0, H - 7.0));
    p.setPen(QPen(QColor(130, 90, 46, 90), 0.8));
    p.drawRect(QRectF(6.0, 6.0, W - 12.0, H - 12.0));
    const QPointF corners[4] = {{4.0, 4.0}, {W - 4.0, 4.0}, {4.0, H - 4.0}, {W - 4.0, H - 4.0}};
    for (const QPointF& c : corners) {
        QPainterPath d;
        // The diamond reaches 3.5 pixels from a centre that lies 4 inside the edges, so it just
        // fits in the picture.
        d.moveTo(c.x(), c.y() - 3.5);
        d.lineTo(c.x() + 3.5, c.y());
        d.lineTo(c.x(), c.y() + 3.5);
        d.lineTo(c.x() - 3.5, c.y());
        d.closeSubpath();
        p.fillPath(d, QColor(140, 96, 48, 190));
    }
    return img;
}

// A faint circle of runes, as a decoration under text.
void runeCircle(QPainter& p, double cx, double cy, double radius, double letterH, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(colour, letterH * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The rings lie 0.75 of a letter height from the circle the letters are centred on. A letter
    // takes up 0.5 to each side, which leaves a quarter between it and either ring.
    p.drawEllipse(QPointF(cx, cy), radius + letterH * 0.75, radius + letterH * 0.75);
    p.drawEllipse(QPointF(cx, cy), radius - letterH * 0.75, radius - letterH * 0.75);
    for (int k = 0; k < 24; ++k) {
        // Steps of 15 degrees, starting at the top because of the quarter turn taken off; y points
        // down, so they run clockwise.
        double a = 2.0 * kPi * k / 24.0 - kPi / 2.0;
        p.save();
        p.translate(cx + radius * std::cos(a), cy + radius * std::sin(a));
        // The foot of each letter points to the centre. At k = 0 the angle is -90 and the turn 0,
        // so the top letter stands upright; at k = 6 it is turned by 90.
        p.rotate(a * 180.0 / kPi + 90.0);
        for (const Polyline& pl : glyphStrokes(k, false))
            p.drawPath(strokePath(
                pl, [letterH](const Pt& q) { return QPointF(q.x * letterH, (q.y - 0.5) * letterH); }));
        p.restore();
    }
    p.restore();
}

QImage aboutBackground() {
    const int W = 452, H = 362;
    Canvas cv(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double t = double(y) / H;
            Vec3 col = lerp(rgb8(0, 0, 0), rgb8(12, 12, 34), smoothstep(0.0, 0.25, t));
            col = lerp(col, rgb8(18, 14, 40), smoothstep(0.4, 1.0, t));
            double neb = fbm(x / 80.0, y / 80.0, 5, 0xD01u);
            // The second factor fades the clouds out towards the top, so the first row stays black
            // behind the stars.
            col = lerp(col, rgb8(34, 24, 62), 0.5 * smoothstep(0.05, 0.6, neb) * smoothstep(0.0, 0.3, t));
            cv.at(x, y) = col;
        }
    starField(cv, 0xD03u, 1.2, false, 0.45);
    QImage img = cv.toImage();
    QPainter p(&img);
    // Alpha 34 of 255 keeps the circle faint enough for text to be read over it.
    runeCircle(p, W / 2.0, H * 0.56, 128.0, 18.0, QColor(120, 110, 190, 34));
    return img;
}

QImage glideStone() {
    QImage img(126, 126, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QImage stone = stoneImage(8, 78, 104, 19, false); // golden Raido, the journey rune
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(63, 63);
    // Turned by 16 degrees, the 78 x 104 stone needs about 104 x 122 pixels and fits the square.
    // Near 37 degrees it would need 130 in height and lose its corners.
    p.rotate(-16.0);
    p.drawImage(QPointF(-stone.width() / 2.0, -stone.height() / 2.0), stone);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage comet() {
    const int W = 83, H = 87;
    // Coverage here and colour in c build up together, with the colour already multiplied by its
    // coverage.
    std::vector<double> a(size_t(W * H), 0.0);
    std::vector<Vec3> c(size_t(W * H));
    const double hx = 63.0, hy = 30.0; // the head
    const double tx = 2.0, ty = 66.0;  // the end of the tail
    auto add = [&](int x, int y, double alpha, const Vec3& col) {
        // Nothing checks x and y here, so the callers must. Later calls lie over earlier ones,
        // which makes tail, head, sparks the order of layers.
        size_t i = size_t(y * W + x);
        // "over" compositing of premultiplied light
        c[i] = col * alpha + c[i] * (1.0 - alpha);
        // Coverage 0.5 laid over 0.5 gives 0.75, so the sum cannot pass 1 as long as alpha does
        // not.
        a[i] = alpha + a[i] * (1.0 - alpha);
    };
    Rng r(0xC0AEu);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Position along the tail (0 at the head) and distance from its axis.
            double vx = tx - hx, vy = ty - hy;
            double len = std::hypot(vx, vy);
            double ux = vx / len, uy = vy / len;
            double px = x + 0.5 - hx, py = y + 0.5 - hy;
            // Projecting on the axis gives pixels; dividing by the length again makes the end of
            // the tail 1.
            double along = (px * ux + py * uy) / len;
            double across = std::fabs(-px * uy + py * ux);
            // Below 1 the base of the power in the fade stays positive, and the small negative
            // part lets the tail begin softly behind the head.
            if (along > -0.05 && along < 1.0) {
                // Half width grows from 2.5 at the head to nearly 14.5 at the end. A negative base
                // with a fractional exponent would give NaN, hence the max().
                double width = 2.5 + 12.0 * std::pow(std::max(0.0, along), 0.8);
                // The noise changes every few pixels across the tail but slowly along it, which
                // gives streaks that follow its direction.
                double streak = 0.85 + 0.15 * fbm(across / 2.5, along * 3.0, 2, 0xC0A1u);
                double alpha = std::exp(-across * across / (2.0 * width * width)) *
                               std::pow(1.0 - along, 1.3) * streak * smoothstep(-0.05, 0.06, along);
                Vec3 col = lerp(rgb8(255, 250, 230), rgb8(120, 170, 255), smoothstep(0.0, 0.7, along));
                add(x, y, clamp01(alpha), col);
            }
        }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double d = std::hypot(x + 0.5 - hx, y + 0.5 - hy);
            // The wide blue glow goes on before the narrow white core, so the middle of the head
            // stays white.
            double glow = 0.95 * std::exp(-d * d / (2.0 * 8.0 * 8.0));
            double core = std::exp(-d * d / (2.0 * 3.2 * 3.2));
            add(x, y, clamp01(glow), rgb8(170, 200, 255));
            add(x, y, clamp01(core), rgb8(255, 255, 250));
        }
    // A few sparks in the tail.
    for (int k = 0; k < 14; ++k) {
        double t = r.range(0.1, 0.8);
        // The scatter grows with the distance from the head: at t = 0.8 it is at most 4.8 pixels
        // each way, in keeping with the widening tail.
        double x = hx + (tx - hx) * t + r.range(-6.0, 6.0) * t;
        double y = hy + (ty - hy) * t + r.range(-6.0, 6.0) * t;
        int ix = int(x), iy = int(y);
        if (ix >= 0 && iy >= 0 && ix < W && iy < H) add(ix, iy, 0.8 * (1.0 - t), rgb8(255, 255, 255));
    }
    QImage img(W, H, QImage::Format_ARGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            size_t i = size_t(y * W + x);
            double al = a[i];
            // The image format wants straight colour, so the coverage is divided out again; empty
            // pixels are left black to avoid dividing by zero.
            Vec3 col = al > 0 ? c[i] * (1.0 / al) : Vec3();
            img.setPixel(x, y, qRgba(to8(col.r), to8(col.g), to8(col.b), to8(al)));
        }
    return img;
}

QImage prefsBackground() {
    const int W = 394, H = 195;
    Canvas cv(W, H);
    // Sample places (pixels): five across, two rows, each 60 x 80.
    const double lefts[5] = {13, 89, 167, 240, 315};
    const double tops[2] = {7, 102};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double n = fbm(x / 40.0, y / 40.0, 4, 0xE01u);
            double weave = fbm(x / 1.5, y / 1.5, 1, 0xE03u);
            Vec3 col = lerp(rgb8(20, 22, 46), rgb8(34, 34, 70), smoothstep(-0.4, 0.5, n));
            col = col * (1.0 + 0.04 * weave);
            // A soft pool of light behind each sample.
            double pool = 0.0;
            for (double l : lefts)
                for (double t : tops) {
                    double dx = (x - (l + 30.0)) / 40.0, dy = (y - (t + 40.0)) / 50.0;
                    // The strongest pool counts, not the sum, so the gaps between neighbours do
                    // not light up where two pools overlap.
                    pool = std::max(pool, std::exp(-(dx * dx + dy * dy) * 1.6));
                }
            col = lerp(col, rgb8(78, 82, 140), 0.55 * pool);
            cv.at(x, y) = col;
        }
    starField(cv, 0xE05u, 0.8, false, 0.35);
    return cv.toImage();
}

QImage icon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // Stones are three wide to four high: size 32 gives 24 x 32, with 4 empty pixels on either
    // side.
    int h = size, w = size * 3 / 4;
    // Small icons get a thicker letter and more supersampling, since a stroke at normal width
    // would nearly vanish at 32 pixels.
    QImage stone = stoneImage(7, w, h, 2, false, size <= 48 ? 1.6 : 1.25, size <= 48 ? 8 : 3);
    QPainter p(&img);
    p.drawImage((size - w) / 2, 0, stone);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage stoneImage(int styleIndex, int width, int height, int rune, bool reversed, double strokeScale,
                  int supersample) {
    auto styles = makeStyles();
    StoneSpec spec;
    spec.width = width;
    spec.height = height;
    spec.rune = rune;
    spec.reversed = reversed;
    spec.strokeScale = strokeScale;
    spec.supersample = supersample;
    // at() throws for a style index beyond the list instead of reading past it.
    FloatImage f = renderStone(*styles.at(size_t(styleIndex)), spec);
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba& px = f.at(x, y);
            // Rgba and this format both hold straight colour, so the channels are copied without
            // multiplying by alpha.
            img.setPixel(x, y, qRgba(to8(px.c.r), to8(px.c.g), to8(px.c.b), to8(px.a)));
        }
    return img;
}

void savePng(const QImage& img, const std::string& path) {
    QImageWriter w(QString::fromStdString(path), "png");
    w.setCompression(9);
    // The exception leaves writePictures() at once, so pictures later in its list are not written;
    // main() reports it and returns 1.
    if (!w.write(img))
        throw std::runtime_error("cannot write " + path + ": " + w.errorString().toStdString());
    chmod(path.c_str(), 0644);
}

void writePictures(const std::string& dir) {
    // The font must be registered before splash() asks for it by family name.
    QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    savePng(splash(), dir + "/splash.png");
    savePng(backgroundTile(), dir + "/background.png");
    savePng(readingPanel(), dir + "/readingpanel.png");
    savePng(aboutBackground(), dir + "/about_background.png");
    savePng(glideStone(), dir + "/about_glide1.png");
    savePng(comet(), dir + "/about_glide2.png");
    savePng(prefsBackground(), dir + "/prefs_background.png");
    savePng(icon(32), dir + "/icon.png");
    savePng(icon(256), dir + "/icon-256.png");
}

} // namespace runeart
