/*
 * Computes colour, relief, tilt and glow for ten kinds of stone from layered noise, hashed cells
 * and, for one of them, a painted image. The caller gets the styles from makeStyles, calls prepare
 * with a seed and scale, then calls sample for the points of the picture. prepare fixes the
 * per-stone state (noise offset, pattern image, swirl centres, tree heart), and sample is const
 * and just reads it, so the same point gives the same material until the next prepare.
 * Constructors set the fixed look: name, folder, lighting and carving. Distances are in design
 * units, whatever the pixel size.
 */
#include "styles.h"

#include "noise.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace runeart {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Offsets into the noise domain so that each rune is cut from its own piece.
struct Offset {
    double x = 0, y = 0;
    void set(uint32_t seed) {
        // The seed is added to a constant to start a private generator, so one seed leads to one
        // offset. The x draw comes before the y draw; swapping them would move existing stones to
        // another piece of material.
        Rng r(0x5EED0000u + seed);
        x = r.range(-2000.0, 2000.0);
        y = r.range(-2000.0, 2000.0);
    }
};

// Supplies clone and the common seed and offset for a concrete style T that passes itself as the
// template argument. The cast in clone is valid only under that pattern: deriving a class from
// StyleBase of some other class would break it.
template <class T> class StyleBase : public Style {
public:
    std::unique_ptr<Style> clone() const override {
        // Copies the full T, including whatever prepare has set up, so a clone of a prepared style
        // can be sampled without preparing it again.
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    // Overrides in derived styles call this first; without that call m_off would keep its old
    // value, or 0, 0 on a fresh style, and the seed would no longer move the noise.
    void prepare(uint32_t seed, double scale) override {
        m_seed = seed;
        m_off.set(seed);
        (void)scale;
    }

protected:
    uint32_t m_seed = 0;
    Offset m_off;
};

// Colour ramp through evenly spaced stops.
Vec3 ramp(std::initializer_list<Vec3> stops, double t) {
    // Needs at least two stops, since size() - 2 is unsigned and would wrap with fewer. With four
    // stops, t = 0.5 becomes 1.5, so the result lies halfway between stops 1 and 2.
    std::vector<Vec3> s(stops);
    t = clamp01(t) * double(s.size() - 1);
    // The cap matters at t = 1: four stops give t = 3, i is held at 2 and the fraction becomes 1,
    // which lands exactly on the last stop instead of reading past it.
    size_t i = std::min(size_t(t), s.size() - 2);
    return lerp(s[i], s[i + 1], t - double(i));
}

// ---------------------------------------------------------------- 1 granite
class Granite : public StyleBase<Granite> {
public:
    Granite() {
        name = "Granite (Default style)";
        folder = "style1";
        // Both lists fill Lighting and Carving by position, so reordering those structs would
        // silently change the styles here. Trailing members left out, such as glints and seam,
        // keep the defaults from their declarations.
        light = {0.38, 0.10, 14.0, {1, 1, 1}, 15.0, 9.0, 3.0};
        carve = {3.4, rgb8(40, 40, 44), 0.70, 0.45, false, {}, 0.0};
    }
    Material sample(const Sample& s) const override {
        double x = s.x + m_off.x, y = s.y + m_off.y;
        Material m;
        double cloud = fbm(x / 45.0, y / 45.0, 3, 11u);
        Vec3 base = lerp(rgb8(160, 160, 162), rgb8(138, 137, 140), clamp01(0.5 + cloud));
        // Crystals of four minerals, each a cell of a few units.
        Cell c = worley(x / 2.5, y / 2.5, 21u);
        // Maps the cell id to 0 to 0.999, so a crystal has one mineral throughout. With evenly
        // spread ids the thresholds below give shares of 58, 22, 6 and 14 percent; an id ending in
        // 790 gives 0.79 and falls in the second group.
        double pick = double(c.id % 1000) / 1000.0;
        // A separate hash of the same id picks the tone, so shade does not follow from the choice
        // of mineral.
        double shade = hashUnit(c.id, 3, 29u);
        Vec3 grain;
        if (pick < 0.58)
            grain = lerp(rgb8(140, 140, 142), rgb8(170, 170, 172), shade); // quartz
        else if (pick < 0.80)
            grain = lerp(rgb8(196, 195, 192), rgb8(222, 221, 218), shade); // feldspar
        else if (pick < 0.86)
            grain = lerp(rgb8(176, 158, 152), rgb8(194, 174, 166), shade); // pink feldspar
        else
            grain = lerp(rgb8(50, 50, 56), rgb8(84, 82, 88), shade); // mica, hornblende
        // f2 - f1 is the gap between the two nearest cell points and reaches zero on the border
        // between crystals. The result is 0 on the border and 1 once the gap is 0.12; it drives
        // both the darker seam and the shallow groove in the bump below.
        double boundary = smoothstep(0.0, 0.12, c.f2 - c.f1);
        Vec3 col = lerp(base, grain, 0.62);
        col = col * (0.92 + 0.08 * boundary);
        // Fine sprinkle of tiny dark specks.
        double speck = perlin(x * 1.7, y * 1.7, 41u);
        if (speck > 0.72) col = col * 0.6;
        m.albedo = col;
        m.bump = -0.10 * (1.0 - boundary) + 0.08 * fbm(x / 3.0, y / 3.0, 2, 51u);
        return m;
    }
};

// ------------------------------------------------------------------ 2 stone
class RiverStone : public StyleBase<RiverStone> {
public:
    RiverStone() {
        name = "Stone";
        folder = "style2";
        light = {0.40, 0.16, 10.0, {1.0, 0.97, 0.9}, 17.0, 10.0, 4.0};
        carve = {3.2, rgb8(70, 44, 24), 0.62, 0.40, false, {}, 0.0};
    }
    Material sample(const Sample& s) const override {
        double x = s.x + m_off.x, y = s.y + m_off.y;
        Material m;
        double mottle = fbm(x / 28.0, y / 28.0, 4, 61u);
        double fine = fbm(x / 7.0, y / 7.0, 3, 67u);
        Vec3 col = ramp({rgb8(164, 128, 92), rgb8(190, 154, 112), rgb8(206, 174, 132), rgb8(218, 192, 152)},
                        0.52 + 0.9 * mottle + 0.25 * fine);
        // A faint pale band of quartz crossing the pebble.
        double band =
            std::fabs(std::sin((x * 0.35 + y * 0.9) / 18.0 + 2.0 * fbm(x / 50.0, y / 50.0, 2, 71u)));
        // The line sits where band is near zero, and the high power keeps it thin: band 0.1 gives
        // 0.9 to the 18th, about 0.15, hence a mix of roughly 0.05. Before warping, the zeros lie
        // about 59 units apart, so one stone can show more than one line.
        col = lerp(col, rgb8(226, 212, 186), 0.35 * std::pow(1.0 - band, 18.0));
        // Grains of darker sand.
        double grain = perlin(x * 1.3, y * 1.3, 73u);
        col = col * (1.0 + 0.05 * grain);
        m.albedo = col;
        m.bump = 0.25 * fbm(x / 12.0, y / 12.0, 2, 79u);
        return m;
    }
};

// ----------------------------------------------------------------- marbles
struct VeinSet {
    double angle;     // direction of the veins
    double spacing;   // distance between veins, design units
    double warp;      // turbulence strength
    double sharpness; // higher: thinner veins
    uint32_t seed;
};

// Returns the vein strength at a point, from 0 for plain stone to 1 on the centre line of a vein.
// Callers use it as a mixing weight for the vein colour.
double vein(double x, double y, const VeinSet& v) {
    double ca = std::cos(v.angle), sa = std::sin(v.angle);
    // u is the distance along the direction of angle, in radians. Points with equal u share a
    // vein, so the veins themselves run at right angles to that direction.
    double u = x * ca + y * sa;
    // A smooth warp keeps the veins flowing; a little fine warp keeps them
    // from looking drawn with a ruler.
    double t = fbm(x / 60.0, y / 60.0, 3, v.seed) + 0.06 * fbm(x / 14.0, y / 14.0, 2, v.seed + 5u);
    // The absolute sine is zero once per spacing. With spacing 48 and no warp, u = 0 and u = 48
    // lie on veins and u = 24 is midway between them. The warp is added after the division, so it
    // shifts veins by a fraction of the spacing.
    double w = std::fabs(std::sin(kPi * (u / v.spacing + v.warp * t)));
    // Veins fade in and out along their length.
    double fade = smoothstep(-0.35, 0.25, fbm(x / 35.0 + 4.0, y / 35.0, 2, v.seed + 9u));
    // w stays within 0 to 1, so the base is not negative. Sharpness sets the width: at w = 0.1 an
    // exponent of 3 leaves 0.73, 16 leaves 0.19 and 34 leaves 0.03.
    return std::pow(1.0 - w, v.sharpness) * fade;
}

class GreenMarble : public StyleBase<GreenMarble> {
public:
    GreenMarble() {
        name = "Green Marble";
        folder = "style3";
        light = {0.36, 0.45, 45.0, {1, 1, 1}, 14.0, 8.0, 3.0};
        carve = {3.2, rgb8(6, 24, 14), 0.72, 0.45, false, {}, 0.0};
    }
    Material sample(const Sample& s) const override {
        double x = s.x + m_off.x, y = s.y + m_off.y;
        Material m;
        double cloud = fbm(x / 30.0, y / 30.0, 5, 81u);
        Vec3 col = ramp({rgb8(20, 70, 44), rgb8(38, 108, 70), rgb8(66, 140, 98), rgb8(100, 160, 122)},
                        0.45 + 0.9 * cloud);
        // Dark serpentine patches.
        double patch = smoothstep(0.15, 0.45, fbm(x / 18.0 + 3.0, y / 18.0, 4, 83u));
        col = lerp(col, rgb8(10, 40, 26), 0.55 * patch);
        // h1 and v1 share angle, spacing, warp and seed, so they follow the same lines: the low
        // exponent makes a wide halo and the high one a narrow core. Change those four values in
        // both calls, or the core drifts out of its halo. The halo is mixed in first so that the
        // core stays bright on top.
        double h1 = vein(x, y, {0.9, 48.0, 0.9, 3.0, 87u});
        double v1 = vein(x, y, {0.9, 48.0, 0.9, 16.0, 87u});
        double v2 = vein(x, y, {-0.4, 37.0, 0.8, 34.0, 89u});
        col = lerp(col, rgb8(70, 140, 100), 0.45 * h1);
        col = lerp(col, rgb8(206, 238, 214), 0.90 * v1);
        col = lerp(col, rgb8(160, 210, 176), 0.55 * v2);
        // Only the colour is set; bump, tilt and glow keep their zero defaults, so the marble adds
        // no relief of its own.
        m.albedo = col;
        return m;
    }
};

class LavenderMarble : public StyleBase<LavenderMarble> {
public:
    LavenderMarble() {
        name = "Lavender Marble";
        folder = "style4";
        light = {0.40, 0.40, 45.0, {1, 1, 1}, 14.0, 8.0, 3.0};
        carve = {3.2, rgb8(62, 34, 84), 0.70, 0.40, false, {}, 0.0};
    }
    Material sample(const Sample& s) const override {
        double x = s.x + m_off.x, y = s.y + m_off.y;
        Material m;
        double cloud = fbm(x / 34.0, y / 34.0, 5, 91u);
        Vec3 col = ramp({rgb8(176, 156, 202), rgb8(198, 182, 222), rgb8(218, 206, 236), rgb8(236, 228, 246)},
                        0.55 + 0.9 * cloud);
        // Again a halo and a core on the same lines, here both darker than the ground. v3 is pale
        // and mixed in last, so it lightens the darker veins where it crosses them.
        double h1 = vein(x, y, {-0.8, 50.0, 0.9, 3.0, 93u});
        double v1 = vein(x, y, {-0.8, 50.0, 0.9, 15.0, 93u});
        double v2 = vein(x, y, {0.5, 33.0, 0.8, 34.0, 97u});
        double v3 = vein(x, y, {1.3, 41.0, 0.7, 8.0, 99u});
        col = lerp(col, rgb8(170, 150, 196), 0.40 * h1);
        col = lerp(col, rgb8(112, 86, 142), 0.80 * v1);
        col = lerp(col, rgb8(146, 124, 172), 0.50 * v2);
        col = lerp(col, rgb8(250, 248, 252), 0.55 * v3);
        m.albedo = col;
        return m;
    }
};

// -------------------------------------------------------------------- gems
// Gems glow from inside: darker at the rim, brighter where light passes.
double gemDepth(const Sample& s) {
    // The bright centre is 6 units right of and 12 below the middle of the stone, away from the
    // light at the top left, as if light had passed through the gem.
    double dx = (s.x - 66.0) / 60.0, dy = (s.y - 92.0) / 80.0;
    double core = 1.0 - std::sqrt(dx * dx + dy * dy);
    // The weights add up to 1. The edge term is 0 at the outline and full from 22 units inward;
    // core goes negative outside its ellipse, which the clamp absorbs. At the middle of the stone
    // (60, 80) core is about 0.82, giving 0.90 when edge is at least 22.
    return clamp01(0.55 * core + 0.45 * smoothstep(0.0, 22.0, s.edge));
}

class Ruby : public StyleBase<Ruby> {
public:
    Ruby() {
        name = "Ruby";
        folder = "style5";
        light = {0.30, 0.90, 70.0, {1.0, 0.92, 0.92}, 16.0, 8.0, 6.0};
        light.glints = 3;
        light.glintColour = rgb8(255, 236, 236);
        carve = {2.6, rgb8(70, 40, 8), 0.3, 0.30, true, rgb8(246, 204, 110), 0.9};
    }
    Material sample(const Sample& s) const override {
        Material m;
        // A brilliant seen from above: a flat table, a ring of star facets and
        // a ring of larger facets towards the girdle, each tilted outward.
        double dx = (s.x - 60.0) / 58.0, dy = (s.y - 80.0) / 78.0;
        // An exponent above 2 makes the curves of equal rn rounder than a rectangle but fuller
        // than an ellipse. rn is 0 at the centre and 1 at 58 units sideways or 78 units up or
        // down.
        double rn = std::pow(std::pow(std::fabs(dx), 3.1) + std::pow(std::fabs(dy), 3.1), 1.0 / 3.1);
        double ang = std::atan2(dy, dx);
        const double sector = 2.0 * kPi / 16.0;
        int ring = rn < 0.42 ? 0 : (rn < 0.70 ? 1 : 2);
        // Turns the outer ring by half a sector so that its seams fall between those of the inner
        // ring.
        double shift = ring == 2 ? 0.5 : 0.0;
        // atan2 gives -8 to 8 sectors; adding 16 keeps the value positive before the remainder.
        // Both ends of that range give k = 8, so no seam appears where the angle wraps. At angle
        // 0, k is 0 in both rings, with a facet centre at 11.25 degrees in ring 1 and at 0 in ring
        // 2.
        int k = int(std::floor(ang / sector + shift + 16.0)) % 16;
        double centreAng = (k - shift + 0.5) * sector;
        // Each sector splits in two along its middle, like the halves of a kite.
        double local = ang / sector + shift - std::floor(ang / sector + shift);
        int half = local < 0.5 ? 0 : 1;
        // k * 2 + half runs from 0 to 31, so the step of 100 per ring keeps the ids apart: 0 for
        // the table, 100 to 131 and 200 to 231 for the rings. The id feeds the shade hash below,
        // which gives a facet one flat brightness.
        int facet = ring == 0 ? 0 : ring * 100 + k * 2 + half;
        if (ring > 0) {
            double out = ring == 1 ? 0.16 : 0.30;
            double tang = (half ? 0.07 : -0.07);
            // Rotates the pair (out, tang) to the facet's direction. The halves of a sector get
            // opposite sideways tilts, so they catch the light differently; at centre angle 0 the
            // second half in the outer ring tilts by (0.30, 0.07).
            m.tiltX = out * std::cos(centreAng) - tang * std::sin(centreAng);
            m.tiltY = out * std::sin(centreAng) + tang * std::cos(centreAng);
        }
        double inner = gemDepth(s);
        double facetShade = ring == 0 ? 1.0 : 0.80 + 0.36 * hashUnit(facet, 4, 109u);
        Vec3 col = ramp({rgb8(52, 0, 10), rgb8(120, 4, 22), rgb8(184, 16, 40), rgb8(232, 60, 80)},
                        inner * facetShade);
        // Silk: fine needles of light inside the stone.
        double silk = fbm((s.x + m_off.x * 0.01) / 3.0, (s.y + m_off.y * 0.01) / 18.0, 2, 111u + m_seed);
        col = col * (1.0 + 0.10 * silk);
        // Thin bright lines where facets meet.
        double rEdge = std::min(std::fabs(rn - 0.42), std::fabs(rn - 0.70)) * 60.0;
        double aEdge = std::min(local, 1.0 - local) * sector * rn * 60.0;
        double mEdge = std::fabs(local - 0.5) * sector * rn * 60.0;
        // The table is one facet, so the large constant keeps the sector seams from being drawn
        // across it.
        double e = std::min(rEdge, ring == 0 ? 99.0 : aEdge);
        (void)mEdge;
        double line = 1.0 - smoothstep(0.0, 0.7, e);
        col = lerp(col, rgb8(255, 140, 150), 0.28 * line * (0.4 + 0.6 * inner));
        m.albedo = col;
        return m;
    }
};

class Emerald : public StyleBase<Emerald> {
public:
    Emerald() {
        name = "Emerald";
        folder = "style6";
        light = {0.30, 0.85, 60.0, {0.92, 1.0, 0.95}, 10.0, 5.0, 2.0};
        light.glints = 2;
        light.glintColour = rgb8(236, 255, 244);
        carve = {2.6, rgb8(40, 44, 46), 0.3, 0.30, true, rgb8(226, 234, 236), 0.9};
    }
    Material sample(const Sample& s) const override {
        double x = s.x, y = s.y;
        Material m;
        // Step cut: rings of flat facets following the outline, tilted outward,
        // around a flat table.
        double e = s.edge;
        // Ring 0 is the outermost band, from the outline to 7 units in, and 3 is the table. Edge
        // distance makes the bands follow the outline.
        int ring = e < 7.0 ? 0 : (e < 13.0 ? 1 : (e < 19.0 ? 2 : 3));
        double dx = x - 60.0, dy = y - 80.0;
        // The small term avoids dividing zero by zero at the exact centre. Scaling by 60 and 80
        // first makes the diagonals point at the corners of the 120 x 160 picture.
        double len = std::hypot(dx / 60.0, dy / 80.0) + 1e-9;
        double ox = dx / 60.0 / len, oy = dy / 80.0 / len;
        // Corners of the step cut: quantise the outward direction to eight ways.
        double ang = std::atan2(oy, ox);
        // Rounds to the nearest multiple of 45 degrees so that a facet has one constant tilt
        // direction. An angle of 0.5 rad is 0.64 steps, rounds to 1 and becomes 0.785 rad.
        double q = std::round(ang / (kPi / 4.0)) * (kPi / 4.0);
        static const double tilt[4] = {0.0, 0.32, 0.20, 0.10};
        // The index runs backwards: ring 0 takes 0.10, ring 1 takes 0.20 and ring 2 takes 0.32, so
        // the facets grow steeper towards the table, which stays flat.
        double tt = ring < 3 ? tilt[3 - ring] : 0.0;
        if (ring < 3) {
            m.tiltX = tt * std::cos(q);
            m.tiltY = tt * std::sin(q);
        }
        double inner = gemDepth(s);
        // Inclusions ("jardin"): faint cloudy wisps inside the stone.
        double wisp = fbm((x + m_off.x) / 14.0, (y + m_off.y) / 22.0, 4, 113u);
        Vec3 col = ramp({rgb8(2, 40, 20), rgb8(6, 92, 50), rgb8(20, 150, 86), rgb8(80, 206, 140)},
                        0.15 + 0.8 * inner + 0.18 * wisp);
        // Facet edges of the step cut.
        double frac = std::fabs(e - (ring == 0 ? 7.0 : ring == 1 ? 13.0 : 19.0));
        // The limit of 20 lets the table side of the boundary at 19 take part in the line; further
        // in, the line has already faded out.
        if (ring < 3 || e < 20.0) {
            double edge = 1.0 - smoothstep(0.0, 0.6, std::min(frac, std::fabs(e - 7.0)));
            col = lerp(col, rgb8(150, 240, 190), 0.35 * edge);
        }
        m.albedo = col;
        return m;
    }
};

// ----------------------------------------------------------------- paisley
class Paisley : public StyleBase<Paisley> {
public:
    Paisley() {
        name = "Paisley";
        folder = "style7";
        light = {0.42, 0.14, 12.0, {1, 1, 1}, 14.0, 8.0, 3.0};
        carve = {3.2, rgb8(20, 12, 30), 0.75, 0.45, true, rgb8(250, 232, 186), 0.35};
        carve.seam = 1.5;
    }
    // Paints the whole pattern once so that sample needs just a pixel lookup. It must run before
    // sample: until then the image is empty and the clamps there would get an upper bound of -1.
    void prepare(uint32_t seed, double scale) override {
        StyleBase::prepare(seed, scale);
        m_scale = scale;
        m_pattern = drawPattern(seed, scale);
    }
    Material sample(const Sample& s) const override {
        Material m;
        // Nearest pixel, without blending. The clamp covers the far edge: at scale 4 the image is
        // 480 wide, and x = 120 gives 480, which is held at 479.
        int px = std::clamp(int(s.x * m_scale), 0, m_pattern.width() - 1);
        int py = std::clamp(int(s.y * m_scale), 0, m_pattern.height() - 1);
        QRgb c = m_pattern.pixel(px, py);
        m.albedo = rgb8(qRed(c), qGreen(c), qBlue(c));
        // Woven cloth feel: a faint fine texture.
        double weave = perlin(s.x * 1.1, s.y * 1.1, 131u);
        m.albedo = m.albedo * (1.0 + 0.04 * weave);
        return m;
    }

private:
    static QPainterPath boteh() {
        // The teardrop: a round head at the origin (radius 1), the tail
        // rising and curling to the right.
        QPainterPath p;
        // Goes from the bottom of the head up the right side to the tail tip and back down the
        // left. The control points on both sides of the joins at (1.05, 0), (-1.05, 0) and (0, 1)
        // line up, which keeps the outline smooth; the tip is the one sharp corner. y points down,
        // so the tail has negative y.
        p.moveTo(0.0, 1.0);
        p.cubicTo(0.62, 1.0, 1.05, 0.55, 1.05, 0.0);
        p.cubicTo(1.05, -0.9, 0.85, -1.6, 1.35, -2.35);
        p.cubicTo(0.35, -2.1, -1.05, -1.2, -1.05, 0.0);
        p.cubicTo(-1.05, 0.55, -0.62, 1.0, 0.0, 1.0);
        p.closeSubpath();
        return p;
    }
    static QImage drawPattern(uint32_t seed, double scale) {
        // Rounding up keeps the image large enough to cover the design area at fractional scales.
        QImage img(int(std::ceil(kDesignW * scale)), int(std::ceil(kDesignH * scale)), QImage::Format_RGB32);
        const QColor ground(18, 84, 96);
        img.fill(ground);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        // From here on coordinates and pen widths are in design units, so the pattern looks the
        // same at different sizes.
        p.scale(scale, scale);
        // One generator supplies the shifts and then two values per motif, in loop order. An extra
        // draw anywhere would change the motifs after it for existing seeds.
        Rng r(0xBA15u + seed);
        double shiftX = r.range(0.0, 34.0), shiftY = r.range(0.0, 40.0);
        // Faint ground flourish: small dots in a diamond lattice.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(34, 112, 120));
        for (int j = -2; j < 12; ++j)
            for (int i = -2; i < 10; ++i) {
                // For j = -1 the remainder is -1, which shifts the row by -8.5 instead of 8.5. The
                // two differ by 17, exactly one column, so the lattice still lines up.
                double cx = i * 17.0 + (j % 2) * 8.5 + shiftX * 0.5, cy = j * 20.0 / 1.5 + shiftY * 0.3;
                p.drawEllipse(QPointF(cx, cy), 0.9, 0.9);
            }
        const QColor fills[3] = {QColor(214, 110, 72), QColor(222, 176, 74), QColor(150, 60, 90)};
        const QColor inners[3] = {QColor(238, 206, 140), QColor(146, 52, 64), QColor(232, 170, 96)};
        QPainterPath b = boteh();
        int k = 0;
        // The shift moves motifs right and down by up to one full step of 34 by 40. Starting at 0
        // would then leave bare strips along the left and top.
        for (int j = -1; j < 6; ++j) {
            for (int i = -1; i < 5; ++i, ++k) {
                double cx = i * 34.0 + (j % 2 ? 17.0 : 0.0) + shiftX;
                double cy = j * 40.0 + shiftY;
                // Odd rows are turned by a further 180 degrees, so the tails point the other way
                // from row to row.
                double rot = (j % 2 ? 200.0 : 20.0) + r.range(-12.0, 12.0);
                double sz = 7.2 + r.range(-0.6, 0.6);
                // The smallest sum is -3, so adding 30 keeps the remainder from going negative;
                // being a multiple of 3, it does not alter the colour sequence.
                int ci = (i + j * 2 + 30) % 3;
                p.save();
                p.translate(cx, cy);
                p.rotate(rot);
                // Motif shapes and pen widths below are in units of the head radius: the 0.16 pen
                // comes out about 1.15 design units wide at size 7.2. The layers are painted from
                // the largest to the smallest, and later ones cover earlier ones.
                p.scale(sz, sz);
                // Dotted halo round the motif.
                p.setPen(QPen(QColor(238, 214, 160, 200), 0.16, Qt::DotLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                QTransform grow;
                grow.scale(1.28, 1.2);
                p.drawPath(grow.map(b));
                p.setPen(QPen(QColor(60, 26, 34), 0.10));
                p.setBrush(fills[ci]);
                p.drawPath(b);
                QTransform shrink;
                // The scaling acts on the points before the translation, so the offset is in
                // full-size motif units and is not shrunk by 0.62.
                shrink.translate(0.05, -0.1);
                shrink.scale(0.62, 0.62);
                p.setBrush(inners[ci]);
                p.setPen(QPen(QColor(60, 26, 34), 0.08));
                p.drawPath(shrink.map(b));
                QTransform core;
                core.translate(0.08, -0.15);
                core.scale(0.3, 0.3);
                p.setBrush(fills[(ci + 1) % 3]);
                p.drawPath(core.map(b));
                // A curl of little petals along the head.
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(250, 236, 200));
                for (int d = 0; d < 5; ++d) {
                    // The angles run from 0.15 to 0.83 pi. With y pointing down, that puts the
                    // petals along the lower side of the head, just inside its rim.
                    double a = kPi * (0.15 + 0.17 * d);
                    p.drawEllipse(QPointF(0.82 * std::cos(a), 0.82 * std::sin(a)), 0.08, 0.08);
                }
                p.restore();
            }
        }
        // Finishes painting before the image is returned, so no painter is still active on it.
        p.end();
        return img;
    }
    double m_scale = 1.0;
    QImage m_pattern;
};

// ---------------------------------------------------------------- midnight
class Midnight : public StyleBase<Midnight> {
public:
    Midnight() {
        name = "Midnight";
        folder = "style8";
        light = {0.45, 0.55, 40.0, {0.75, 0.82, 1.0}, 15.0, 9.0, 3.0};
        carve = {2.8, rgb8(20, 16, 6), 0.3, 0.30, true, rgb8(236, 200, 120), 0.85};
    }
    Material sample(const Sample& s) const override {
        double x = s.x + m_off.x, y = s.y + m_off.y;
        Material m;
        double neb = fbm(x / 40.0, y / 40.0, 5, 141u);
        double neb2 = fbm(x / 22.0 + 9.0, y / 22.0, 4, 143u);
        Vec3 col = rgb8(12, 16, 38);
        // Both cloud tints start at or above zero noise, so areas with negative noise keep the
        // dark ground colour.
        col = lerp(col, rgb8(34, 28, 76), smoothstep(0.0, 0.6, neb) * 0.8);
        col = lerp(col, rgb8(16, 46, 84), smoothstep(0.1, 0.6, neb2) * 0.5);
        col = col * (0.75 + 0.25 * smoothstep(0.0, 25.0, s.edge));
        m.albedo = col;
        // Faint stars, one chance per small cell.
        Cell c = worley(x / 5.0, y / 5.0, 149u, 0.8);
        double chance = hashUnit(c.id, 5, 151u);
        // One hash decides both presence and size: below 0.55 the cell has a star, and below 0.05
        // it is a large one with a halo. The other traits use their own hashes, so they do not
        // depend on this value.
        if (chance < 0.55) {
            double bright = hashUnit(c.id, 6, 157u);
            // Measured in cells of 5 design units, like f1. With chance 0.03 and bright 0.5 the
            // radius is 0.15 * 1.8 = 0.27 cells, or 1.35 units, and the strength at its centre is
            // 0.55 + 0.25 = 0.80.
            double radius = (0.10 + 0.10 * bright) * (chance < 0.05 ? 1.8 : 1.0);
            double core = 1.0 - smoothstep(radius * 0.3, radius, c.f1);
            double glow = chance < 0.05 ? 0.25 * (1.0 - smoothstep(0.0, radius * 3.0, c.f1)) : 0.0;
            Vec3 tint = hashUnit(c.id, 7, 163u) < 0.3 ? rgb8(255, 220, 170) : rgb8(200, 216, 255);
            // Stars go into glow rather than albedo so that shading does not dim them.
            m.glow = tint * ((0.25 + 0.6 * bright) * core + glow);
        }
        return m;
    }
};

// ------------------------------------------------------------ golden swirl
class GoldenSwirl : public StyleBase<GoldenSwirl> {
public:
    GoldenSwirl() {
        name = "Golden Swirl";
        folder = "style9";
        light = {0.30, 0.70, 24.0, {1.0, 0.92, 0.68}, 15.0, 9.0, 3.0};
        carve = {3.2, rgb8(60, 30, 4), 0.78, 0.45, false, {}, 0.0};
    }
    // Places the swirl centres inside the picture, at least 10 units from its sides. The sign of
    // strength sets the direction of the twist.
    void prepare(uint32_t seed, double scale) override {
        StyleBase::prepare(seed, scale);
        Rng r(0x901Du + seed);
        for (auto& v : m_vortex) {
            v.x = r.range(10.0, 110.0);
            v.y = r.range(10.0, 150.0);
            v.strength = r.range(2.2, 3.6) * (r.uniform() < 0.5 ? -1.0 : 1.0);
            v.radius = r.range(16.0, 30.0);
        }
    }
    Material sample(const Sample& s) const override {
        double x = s.x, y = s.y;
        // Twist the plane round a few centres, then draw warped bands on it.
        for (const auto& v : m_vortex) {
            double dx = x - v.x, dy = y - v.y;
            double r = std::hypot(dx, dy);
            // The turn is strongest at the centre and fades with distance. Strength 3 and radius
            // 20 give 3 rad at the centre, about 1.1 rad at 20 units and 0.15 rad at 60.
            double a = v.strength * std::exp(-r / v.radius);
            double ca = std::cos(a), sa = std::sin(a);
            x = v.x + dx * ca - dy * sa;
            y = v.y + dx * sa + dy * ca;
        }
        double t = fbm((x + m_off.x) / 30.0, (y + m_off.y) / 30.0, 3, 171u);
        double band = 0.5 + 0.5 * std::sin((x * 0.8 + y * 0.6) / 4.2 + 5.0 * t);
        double band2 = 0.5 + 0.5 * std::sin((x * -0.5 + y * 0.85) / 9.0 + 3.0 * t);
        // The weights add up to 1, so v stays within 0 to 1. The ramp position then runs from 0.08
        // to 0.96, and the same v raises the bright bands in the bump.
        double v = 0.62 * band + 0.38 * band2;
        Material m;
        m.albedo = ramp({rgb8(120, 70, 14), rgb8(184, 124, 34), rgb8(226, 176, 66), rgb8(248, 218, 122),
                         rgb8(255, 240, 182)},
                        0.08 + 0.88 * v);
        m.bump = 0.25 * v;
        return m;
    }

private:
    struct Vortex {
        double x, y, strength, radius;
    };
    // Zero until prepare runs; sample divides by radius, so it depends on prepare having been
    // called.
    Vortex m_vortex[4]{};
};

// -------------------------------------------------------------- wood grain
class WoodGrain : public StyleBase<WoodGrain> {
public:
    WoodGrain() {
        name = "Wood Grain";
        folder = "style10";
        light = {0.42, 0.18, 14.0, {1.0, 0.95, 0.86}, 13.0, 6.0, 2.0};
        carve = {3.4, rgb8(40, 20, 8), 0.80, 0.45, false, {}, 0.0};
    }
    void prepare(uint32_t seed, double scale) override {
        StyleBase::prepare(seed, scale);
        Rng r(0x3F00Du + seed);
        // The heart lies 50 to 100 units below the bottom edge, so the stone shows the upper
        // arches of the rings but not their centre. The phase shifts where a ring begins.
        m_cx = r.range(30.0, 90.0);
        m_cy = r.range(210.0, 260.0);
        m_phase = r.range(0.0, 1.0);
    }
    Material sample(const Sample& s) const override {
        double x = s.x, y = s.y;
        // Flat-sawn board: growth rings seen as long arches round a heart far
        // below, the grain running up the stone.
        double wx = x + 6.0 * fbm(x / 60.0 + m_off.x, y / 90.0, 3, 181u);
        double wy = y + 8.0 * fbm(x / 70.0, y / 50.0 + m_off.y, 3, 191u);
        // Shrinking the vertical distance to 0.16 stretches the rings about six times along the
        // grain. A point straight above the heart by 150 units gets r = 24, or about 3.7 rings.
        double r = std::hypot(wx - m_cx, (wy - m_cy) * 0.16);
        double rings = r / 6.5 + m_phase + 0.35 * fbm(x / 20.0, y / 45.0, 2, 193u);
        double f = rings - std::floor(rings);
        // Pale earlywood darkening slowly into latewood, which ends sharply.
        double late = smoothstep(0.35, 0.92, f) * (1.0 - smoothstep(0.94, 1.0, f));
        Vec3 early = rgb8(204, 150, 92), dark = rgb8(138, 78, 38);
        Vec3 col = lerp(early, dark, 0.85 * late);
        // Long fibres and pores along the grain.
        double fibre = fbm(x / 0.8, y / 16.0, 2, 197u);
        col = col * (1.0 + 0.08 * fibre);
        double pore = perlin(x / 0.5, y / 5.0, 198u);
        // Pores darken to 0.98 in pale wood but to 0.88 where late is 1.
        if (pore > 0.55) col = col * (0.88 + 0.1 * (1.0 - late));
        double streak = fbm(x / 8.0, y / 60.0, 3, 199u);
        col = lerp(col, rgb8(160, 98, 52), 0.25 * smoothstep(0.0, 0.6, streak));
        Material m;
        m.albedo = col;
        m.bump = -0.25 * late;
        return m;
    }

private:
    double m_cx = 60.0, m_cy = 230.0, m_phase = 0.0;
};

} // namespace

// The position in the list matches the folder number: index 0 is style1 and index 9 is style10.
// Keep the two in step when adding or moving a style. The styles are returned unprepared, so
// prepare has to be called before sampling.
std::vector<std::unique_ptr<Style>> makeStyles() {
    std::vector<std::unique_ptr<Style>> v;
    v.push_back(std::make_unique<Granite>());
    v.push_back(std::make_unique<RiverStone>());
    v.push_back(std::make_unique<GreenMarble>());
    v.push_back(std::make_unique<LavenderMarble>());
    v.push_back(std::make_unique<Ruby>());
    v.push_back(std::make_unique<Emerald>());
    v.push_back(std::make_unique<Paisley>());
    v.push_back(std::make_unique<Midnight>());
    v.push_back(std::make_unique<GoldenSwirl>());
    v.push_back(std::make_unique<WoodGrain>());
    return v;
}

} // namespace runeart
