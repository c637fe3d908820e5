/*
 * Turns lattice coordinates and a seed into repeatable values and builds smooth and cellular noise
 * on them. hash2() picks the gradients for perlin() and, through hashUnit(), the feature points
 * for worley(). The octave functions sum perlin() at rising frequency with another seed for each
 * octave, then divide by the summed amplitudes so the range does not grow with the count; they
 * need at least one octave. Rng alone carries state, so the order of its draws matters.
 */
#include "noise.h"

#include <cmath>

namespace runeart {

uint64_t Rng::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits are scaled by 2^-53, which a double holds exactly, so 1.0 cannot come out.
double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

uint32_t hash2(int x, int y, uint32_t seed) {
    // Unsigned arithmetic makes overflow well defined, and negative coordinates convert modulo
    // 2^32.
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double hashUnit(int x, int y, uint32_t seed) { return double(hash2(x, y, seed) >> 8) * (1.0 / 16777216.0); }

static inline int wrap(int v, int p) {
    if (p <= 0) return v;
    // The remainder takes the sign of v, so -1 with period 5 gives -1 and is lifted to 4.
    int r = v % p;
    return r < 0 ? r + p : r;
}

static inline double grad(int ix, int iy, uint32_t seed, double dx, double dy) {
    // 16 evenly spread unit gradients
    static const double table[16][2] = {
        {1.0, 0.0},  {0.92388, 0.38268},   {0.70711, 0.70711},   {0.38268, 0.92388},
        {0.0, 1.0},  {-0.38268, 0.92388},  {-0.70711, 0.70711},  {-0.92388, 0.38268},
        {-1.0, 0.0}, {-0.92388, -0.38268}, {-0.70711, -0.70711}, {-0.38268, -0.92388},
        {0.0, -1.0}, {0.38268, -0.92388},  {0.70711, -0.70711},  {0.92388, -0.38268}};
    const double* g = table[hash2(ix, iy, seed) & 15u];
    return g[0] * dx + g[1] * dy;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a crease.
static inline double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double perlin(double x, double y, uint32_t seed, int px, int py) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    double dx = x - fx, dy = y - fy;
    // Only the corner indices wrap, while dx and dy stay as they are. With period 5, cell 4 takes
    // its right corner from column 0.
    int x0 = wrap(ix, px), x1 = wrap(ix + 1, px);
    int y0 = wrap(iy, py), y1 = wrap(iy + 1, py);
    double n00 = grad(x0, y0, seed, dx, dy);
    double n10 = grad(x1, y0, seed, dx - 1.0, dy);
    double n01 = grad(x0, y1, seed, dx, dy - 1.0);
    double n11 = grad(x1, y1, seed, dx - 1.0, dy - 1.0);
    double u = fade(dx), v = fade(dy);
    double a = n00 + u * (n10 - n00);
    double b = n01 + u * (n11 - n01);
    // Unit gradients give at most about 0.707 in the middle of a cell, so 1.41 stretches that to
    // about 1.
    return 1.41 * (a + v * (b - a));
}

double fbm(double x, double y, int octaves, uint32_t seed, double lacunarity, double gain) {
    double sum = 0.0, amp = 1.0, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * perlin(x, y, seed + 101u * uint32_t(i));
        norm += amp;
        amp *= gain;
        // The shift keeps the lattice points, where the noise is zero, from coinciding in all
        // octaves.
        x = x * lacunarity + 17.31;
        y = y * lacunarity - 9.77;
    }
    return sum / norm;
}

double turbulence(double x, double y, int octaves, uint32_t seed) {
    double sum = 0.0, amp = 1.0, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * std::fabs(perlin(x, y, seed + 131u * uint32_t(i)));
        norm += amp;
        amp *= 0.5;
        x = x * 2.0 + 5.13;
        y = y * 2.0 + 11.71;
    }
    return sum / norm;
}

double fbmTiled(double x, double y, int octaves, uint32_t seed, int periodX, int periodY) {
    double sum = 0.0, amp = 1.0, norm = 0.0;
    // Frequency and period double together, so a period of 5 becomes 10, then 20 lattice cells.
    int f = 1;
    for (int i = 0; i < octaves; ++i) {
        // Shifted octaves: the lattices must not line up, or a grid shows.
        // A shift keeps the period.
        sum += amp * perlin(x * f + 0.371 * i, y * f + 0.613 * i, seed + 101u * uint32_t(i), periodX * f,
                            periodY * f);
        norm += amp;
        amp *= 0.5;
        f *= 2;
    }
    return sum / norm;
}

Cell worley(double x, double y, uint32_t seed, double jitter) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    Cell c{1e9, 1e9, 0, 0.0, 0.0};
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            int cx = ix + i, cy = iy + j;
            double px = cx + 0.5 + jitter * (hashUnit(cx, cy, seed) - 0.5);
            double py = cy + 0.5 + jitter * (hashUnit(cx, cy, seed + 7u) - 0.5);
            double d = std::hypot(px - x, py - y);
            // The former nearest point becomes the second nearest before it is overwritten.
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                c.id = int(hash2(cx, cy, seed + 13u) & 0x7FFFFFFF);
                c.cx = px;
                c.cy = py;
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    }
    return c;
}

double smoothstep(double e0, double e1, double x) {
    // e0 and e1 must differ; with e0 above e1 the ramp falls instead of rising.
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

double clamp01(double x) { return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x); }

double mix(double a, double b, double t) { return a + (b - a) * t; }

} // namespace runeart
