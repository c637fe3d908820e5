// Renders one rune stone: the style's material, lit from the top left, with
// the rune's strokes cut into it.
#pragma once
#include "image.h"
#include "styles.h"

namespace runeart {

struct StoneSpec {
    int width = 120; // output pixels; the stone is designed on 120 x 160
    int height = 160;
    int rune = 24; // 0..23 letters, 24 the blank stone
    bool reversed = false;
    double strokeScale = 1.0; // wider grooves for small renderings such as icons
    int supersample = 4;      // samples per pixel along each axis
};

// The stone with straight colour and coverage in alpha (antialiased outline).
FloatImage renderStone(Style& style, const StoneSpec& spec);

} // namespace runeart
