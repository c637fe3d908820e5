// Colour reduction for the GIF pictures: a median cut palette refined by a
// few rounds of k-means, then mapping with gentle error diffusion.
#pragma once
#include "image.h"

#include <cstdint>
#include <vector>

namespace runeart {

struct Rgb8 {
    uint8_t r, g, b;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A palette of at most maxColours for the given colours (0..1 floats).
std::vector<Rgb8> buildPalette(const std::vector<Vec3>& colours, int maxColours);

// Maps each pixel whose mask is set to a palette index; others get
// `unsetIndex`. Error diffusion of the given strength (0 = none, 1 = full
// Floyd-Steinberg) runs only between set pixels.
std::vector<uint8_t> mapToPalette(const std::vector<Vec3>& pixels, const std::vector<bool>& mask, int width,
                                  int height, const std::vector<Rgb8>& palette, int paletteOffset,
                                  uint8_t unsetIndex, double ditherStrength);

} // namespace runeart
