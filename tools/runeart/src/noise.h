// Deterministic procedural noise: every function is a pure function of its
// arguments and a fixed seed, so the pictures come out the same on every run.
#pragma once
#include <cstdint>

namespace runeart {

// Small counter-based random generator (splitmix64).
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return int(uniform() * n); }

private:
    uint64_t m_state;
};

uint32_t hash2(int x, int y, uint32_t seed);
double hashUnit(int x, int y, uint32_t seed); // [0, 1)

// Gradient noise in about [-1, 1]. With period > 0 the lattice wraps, so the
// noise tiles with that period (in lattice units) in both directions.
double perlin(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);

// Sum of octaves of gradient noise, about [-1, 1].
double fbm(double x, double y, int octaves, uint32_t seed, double lacunarity = 2.0, double gain = 0.5);
// Sum of absolute octaves, about [0, 1].
double turbulence(double x, double y, int octaves, uint32_t seed);
// Tileable fbm: period given in units of x and y at the base frequency.
double fbmTiled(double x, double y, int octaves, uint32_t seed, int periodX, int periodY);

struct Cell {
    double f1, f2; // distance to the nearest and second nearest feature point
    int id;        // hash of the nearest cell
    double cx, cy; // nearest feature point
};
// Worley cellular noise with jittered feature points, one per unit cell.
Cell worley(double x, double y, uint32_t seed, double jitter = 0.85);

double smoothstep(double e0, double e1, double x);
double clamp01(double x);
double mix(double a, double b, double t);

} // namespace runeart
