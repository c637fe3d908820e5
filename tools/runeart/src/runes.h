// The Elder Futhark letters as carved strokes, and which letter each of the
// 41 rune states shows.
#pragma once
#include <string>
#include <vector>

namespace runeart {

struct Pt {
    double x, y;
};

// A letter is a set of polylines through stroke centres. The letter box is
// one unit high: y runs from 0 (top) to 1 (bottom), x is centred on 0.
struct Polyline {
    std::vector<Pt> pts;
    bool closed = false;
};

struct Glyph {
    std::string name;
    std::vector<Polyline> strokes; // empty for the blank stone
};

constexpr int kRuneStates = 41;
constexpr int kRunes = 25; // 0..23 letters, 24 the blank stone

// The upright rune that a state shows and whether it is turned upside down.
struct StateRune {
    int rune;
    bool reversed;
};
StateRune runeOfState(int state);

const Glyph& glyph(int rune);

// The letter's strokes, turned upside down (a half turn about the box centre)
// when reversed.
std::vector<Polyline> glyphStrokes(int rune, bool reversed);

// Where the letter box sits on the 120 x 160 stone (design units) and the
// half width of a groove at stroke scale 1.
constexpr double kGlyphHeight = 92.0;
constexpr double kGlyphCentreX = 60.0;
constexpr double kGlyphTop = 80.0 - kGlyphHeight / 2.0;
constexpr double kGrooveHalfWidth = 5.0;

} // namespace runeart
