/*
 * Renders a stone in three passes over a grid that is supersample times finer than the picture.
 * The first pass samples the style and fills per-cell arrays of height, groove depth, stroke
 * distance, edge distance and material. The second reads neighbouring heights to get normals and
 * shadows, so it can start only once the whole height field is filled. The last averages the cells
 * into pixels. Geometry is in design units, with y pointing down, and edge distance above zero
 * marks a cell as stone in all three passes.
 */
#include "stone.h"

#include "noise.h"
#include "runes.h"

#include <cmath>

namespace runeart {

namespace {

// The stone's outline: an upright superellipse, a pebble with soft corners.
constexpr double kCx = 60.0, kCy = 80.0;
// Half-sizes of 58 and 78 around the centre leave a margin of 2 units on each side of the 120 x
// 160 picture. An exponent of 2 would give a plain ellipse; larger values square it off.
constexpr double kA = 58.0, kB = 78.0, kN = 3.1;

// Distance inward from the outline, design units (negative outside).
double edgeDistance(double x, double y) {
    double X = std::fabs(x - kCx) / kA, Y = std::fabs(y - kCy) / kB;
    double sx = std::pow(X, kN), sy = std::pow(Y, kN);
    double F = std::pow(sx + sy, 1.0 / kN);
    // At the centre the negative power of F below would blow up, so the cap of 100 is returned
    // directly.
    if (F < 1e-6) return 100.0;
    double gF = std::pow(F, 1.0 - kN);
    double gx = gF * std::pow(X, kN - 1.0) / kA;
    double gy = gF * std::pow(Y, kN - 1.0) / kB;
    double g = std::hypot(gx, gy);
    if (g < 1e-9) return 100.0;
    return std::min(100.0, (1.0 - F) / g);
}

struct Segment {
    double ax, ay, bx, by;
};

double segmentDistance(const Segment& s, double x, double y) {
    double vx = s.bx - s.ax, vy = s.by - s.ay;
    double wx = x - s.ax, wy = y - s.ay;
    double l2 = vx * vx + vy * vy;
    // Clamping t gives strokes round ends. A zero-length segment counts as a point instead of
    // dividing by zero.
    double t = l2 > 0 ? std::clamp((wx * vx + wy * vy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - t * vx, wy - t * vy);
}

// With no segments the result stays at 1e9, which reads as far from any stroke.
double strokeDistance(const std::vector<Segment>& segs, double x, double y) {
    double d = 1e9;
    for (const Segment& s : segs) d = std::min(d, segmentDistance(s, x, y));
    return d;
}

// Points towards the light; negative x and y mean upper left because y grows downwards.
const Vec3 kLight = Vec3(-0.55, -0.65, 0.75).normalized();

} // namespace

FloatImage renderStone(Style& style, const StoneSpec& spec) {
    // Width, height and supersample must all be at least 1, since the scales and the final average
    // divide by values built from them.
    const int ss = spec.supersample;
    const int gw = spec.width * ss, gh = spec.height * ss;
    const double kx = gw / kDesignW, ky = gh / kDesignH;
    const Lighting& lt = style.light;
    const Carving& cv = style.carve;

    // The letter, placed in design units.
    const double glyphH = kGlyphHeight, top = kGlyphTop;
    const double hw = kGrooveHalfWidth * spec.strokeScale;
    std::vector<Segment> segs;
    for (const Polyline& pl : glyphStrokes(spec.rune, spec.reversed)) {
        size_t n = pl.pts.size();
        // A closed polyline gets one extra segment, and the modulo joins its last point back to
        // the first. Writing i + 1 on the left avoids the unsigned wrap of n - 1 for an empty
        // polyline.
        for (size_t i = 0; i + 1 < n + (pl.closed ? 1 : 0); ++i) {
            const Pt &a = pl.pts[i], &b = pl.pts[(i + 1) % n];
            segs.push_back({kGlyphCentreX + a.x * glyphH, top + a.y * glyphH, kGlyphCentreX + b.x * glyphH,
                            top + b.y * glyphH});
        }
    }

    // The reversed stone is its upright partner turned over: same piece of
    // material, rotated half a turn, lit from the same side.
    style.prepare(uint32_t(spec.rune) * 7919u + 17u, std::max(kx, ky));

    const size_t count = size_t(gw) * size_t(gh);
    // The defaults describe a cell outside the stone, and an sdist of 1e9 also keeps a blank stone
    // free of groove, seam and shadow.
    std::vector<double> height(count, 0.0), groove(count, 0.0), sdist(count, 1e9), edge(count, -1.0);
    std::vector<Material> mat(count);

    for (int j = 0; j < gh; ++j) {
        double y = (j + 0.5) / ky;
        for (int i = 0; i < gw; ++i) {
            double x = (i + 0.5) / kx;
            size_t idx = size_t(j) * size_t(gw) + size_t(i);
            double d = edgeDistance(x, y);
            edge[idx] = d;
            if (d <= 0.0) continue;
            Sample smp{spec.reversed ? kDesignW - x : x, spec.reversed ? kDesignH - y : y, d};
            Material m = style.sample(smp);
            if (spec.reversed) {
                // Turning the texture half a turn turns its facet directions too, while the light
                // stays put, so both tilts change sign.
                m.tiltX = -m.tiltX;
                m.tiltY = -m.tiltY;
            }
            double t = clamp01(d / lt.bevelWidth);
            // Quarter-ellipse profile, steep at the rim and flat at full bevel width. With the
            // default 14 and 9, d = 7 gives t = 0.5 and a height of about 7.8.
            double hb = lt.bevelHeight * std::sqrt(1.0 - (1.0 - t) * (1.0 - t));
            double dx = (x - kCx) / kCx, dy = (y - kCy) / kCy;
            double dome = lt.dome * (1.0 - 0.5 * (dx * dx + dy * dy));
            double g = 0.0;
            if (!segs.empty()) {
                double ds = strokeDistance(segs, x, y);
                sdist[idx] = ds;
                // q runs from 0 at the groove's lip to 1 on the stroke's centre line.
                double q = clamp01(1.0 - ds / hw);
                groove[idx] = q;
                // The floor is rounded: at q = 0.5 the cut already has about 69% of its depth.
                g = cv.depth * (1.0 - std::pow(1.0 - q, 1.7));
            }
            // Scaling the bump by t fades the relief out towards the rim.
            height[idx] = hb + dome + m.bump * t - g;
            mat[idx] = m;
        }
    }

    // Clamped lookup, so slopes at the picture border and shadow rays that leave the picture stay
    // within the array.
    auto H = [&](int i, int j) {
        i = std::clamp(i, 0, gw - 1);
        j = std::clamp(j, 0, gh - 1);
        return height[size_t(j) * size_t(gw) + size_t(i)];
    };

    const Vec3 half = (kLight + Vec3(0, 0, 1)).normalized();
    const double lxy = std::hypot(kLight.r, kLight.g);
    // Horizontal unit step towards the light, and the height a ray gains per unit of that step.
    const double dirx = kLight.r / lxy, diry = kLight.g / lxy, tanE = kLight.b / lxy;

    // Glints: small four-pointed stars on gems, away from the letter.
    struct Glint {
        double x, y, size;
    };
    std::vector<Glint> glints;
    if (lt.glints > 0) {
        // Seeding from the rune makes the glints repeat from render to render.
        Rng r(0x6117u + uint32_t(spec.rune) * 31u);
        int tries = 0;
        // The cap on tries ends the loop when the letter leaves little room, so there may be fewer
        // glints than asked for.
        while (int(glints.size()) < lt.glints && tries++ < 200) {
            double gx = r.range(18.0, 102.0), gy = r.range(20.0, 140.0);
            double sz = r.range(2.5, 5.0);
            // The first glint accepted is the largest and sits near the lit upper left corner.
            if (glints.empty()) {
                gx = r.range(24.0, 40.0);
                gy = r.range(24.0, 40.0);
                sz = 6.0;
            }
            if (edgeDistance(gx, gy) < 8.0 || (!segs.empty() && strokeDistance(segs, gx, gy) < hw + 4.0))
                continue;
            glints.push_back({gx, gy, sz});
        }
    }

    std::vector<Vec3> colour(count);
    for (int j = 0; j < gh; ++j) {
        for (int i = 0; i < gw; ++i) {
            size_t idx = size_t(j) * size_t(gw) + size_t(i);
            if (edge[idx] <= 0.0) continue;
            const Material& m = mat[idx];
            // Neighbours two cells apart are 2 / kx design units apart, so this is a true slope
            // whatever the resolution.
            double dhdx = (H(i + 1, j) - H(i - 1, j)) * kx / 2.0;
            double dhdy = (H(i, j + 1) - H(i, j - 1)) * ky / 2.0;
            Vec3 n = Vec3(-dhdx + m.tiltX, -dhdy + m.tiltY, 1.0).normalized();
            double q = groove[idx];
            bool inGroove = sdist[idx] < hw;

            // Soft shadow cast across the groove by its upper left lip.
            double shadow = 0.0;
            if (sdist[idx] < hw + 1.0) {
                double h0 = height[idx];
                // Walks towards the light and compares the surface with the ray's height. Rising
                // 0.8 above the ray gives full shadow and 0.4 gives half, which softens the edge.
                for (double t = 0.35; t < 9.0; t += 0.35) {
                    double sx = (i + 0.5) / kx + dirx * t, sy = (j + 0.5) / ky + diry * t;
                    double hs = H(int(sx * kx), int(sy * ky));
                    double over = hs - (h0 + t * tanE);
                    shadow = std::max(shadow, clamp01(over / 0.8));
                }
                shadow *= 0.85;
            }

            Vec3 albedo = m.albedo;
            double ks = lt.specular, shin = lt.shininess;
            Vec3 specCol = lt.specColour;
            double occl = 1.0 - cv.occlusion * q;
            if (cv.inlay) {
                if (inGroove) {
                    albedo = cv.inlayColour;
                    ks = cv.inlaySpecular;
                    shin = 28.0;
                    specCol = lerp(cv.inlayColour, Vec3(1, 1, 1), 0.5);
                    occl = 1.0 - 0.35 * cv.occlusion * q;
                } else if (sdist[idx] < hw + cv.seam) {
                    albedo = lerp(albedo, cv.colour, 0.7); // a dark seam round the inlay
                }
            } else if (q > 0.0) {
                // The walls keep the stone's colour so that light and shade
                // show the cut; the floor takes the groove's own colour.
                albedo = lerp(albedo, cv.colour, cv.colourMix * smoothstep(0.05, 0.85, q));
                ks *= 1.0 - 0.7 * q;
            }

            double ndl = std::max(0.0, n.dot(kLight));
            // Dividing by kLight.b makes a flat, unshadowed face exactly 1, so it shows its albedo
            // unchanged. Faces turned to the light go above 1, up to about 1.33 with ambient 0.35.
            double diffuse = lt.ambient + (1.0 - lt.ambient) * (ndl / kLight.b) * (1.0 - shadow);
            double spec = ks * std::pow(std::max(0.0, n.dot(half)), shin) * (1.0 - shadow);
            // Light of the material's own (stars, sparkle) does not show
            // through an inlay and fades into a groove.
            double glowKeep = (cv.inlay && inGroove) ? 0.0 : 1.0 - q;
            Vec3 c = albedo * (diffuse * occl) + specCol * spec + m.glow * glowKeep;

            if (!glints.empty() && !inGroove) {
                double x = (i + 0.5) / kx, y = (j + 0.5) / ky;
                for (const Glint& g : glints) {
                    double dx = std::fabs(x - g.x), dy = std::fabs(y - g.y);
                    double core = std::exp(-(dx * dx + dy * dy) / (0.35 * g.size));
                    double rays = std::exp(-dy / 0.22) * std::exp(-dx / (0.45 * g.size)) +
                                  std::exp(-dx / 0.22) * std::exp(-dy / (0.45 * g.size));
                    // Axes turned by 45 degrees, u along the diagonal and v across it. Absolute
                    // offsets let one term draw all four short rays.
                    double u = (dx + dy) * 0.7071, v = std::fabs(dx - dy) * 0.7071;
                    double diag = 0.5 * std::exp(-v / 0.2) * std::exp(-u / (0.22 * g.size));
                    c += lt.glintColour * (0.9 * core + 0.8 * rays + diag);
                }
            }
            colour[idx] = c;
        }
    }

    FloatImage out(spec.width, spec.height);
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            Vec3 sum;
            int inside = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    size_t idx = size_t(y * ss + j) * size_t(gw) + size_t(x * ss + i);
                    if (edge[idx] > 0.0) {
                        sum += colour[idx];
                        ++inside;
                    }
                }
            Rgba& p = out.at(x, y);
            p.a = double(inside) / double(ss * ss);
            // Dividing by the inside count, not by ss * ss, keeps rim colour from darkening. With
            // 8 of 16 cells inside, alpha is 0.5 and colour is the mean of those 8.
            if (inside) p.c = sum * (1.0 / inside);
            // Clamping comes after averaging, so over-bright cells count in full.
            p.c = {clamp01(p.c.r), clamp01(p.c.g), clamp01(p.c.b)};
        }
    }
    return out;
}

} // namespace runeart
