#include "runes.h"

#include <stdexcept>

namespace runeart {

namespace {

Polyline line(std::initializer_list<Pt> pts) { return Polyline{std::vector<Pt>(pts), false}; }

Polyline loop(std::initializer_list<Pt> pts) { return Polyline{std::vector<Pt>(pts), true}; }

// Stave positions shared by the letters with a main stave on the left.
constexpr double L = -0.19;

std::vector<Glyph> makeGlyphs() {
    std::vector<Glyph> g(kRunes);
    // 0 Mannaz: two staves joined at the top by a cross.
    g[0] = {"Mannaz",
            {line({{-0.25, 0.0}, {-0.25, 1.0}}), line({{0.25, 0.0}, {0.25, 1.0}}),
             line({{-0.25, 0.0}, {0.25, 0.40}}), line({{0.25, 0.0}, {-0.25, 0.40}})}};
    // 1 Gebo: a cross of two diagonals.
    g[1] = {"Gebo", {line({{-0.27, 0.05}, {0.27, 0.95}}), line({{0.27, 0.05}, {-0.27, 0.95}})}};
    // 2 Ansuz: stave with two branches falling to the right.
    g[2] = {"Ansuz",
            {line({{L, 0.0}, {L, 1.0}}), line({{L, 0.02}, {0.21, 0.27}}), line({{L, 0.30}, {0.21, 0.55}})}};
    // 3 Othala: a diamond standing on two crossed legs.
    g[3] = {"Othila", {line({{-0.31, 0.97}, {0.23, 0.31}, {0.0, 0.03}, {-0.23, 0.31}, {0.31, 0.97}})}};
    // 4 Uruz: left stave, top falling to a shorter right side.
    g[4] = {"Uruz", {line({{-0.22, 1.0}, {-0.22, 0.0}, {0.22, 0.30}, {0.22, 1.0}})}};
    // 5 Perthro: stave with two cups opening to the right.
    g[5] = {"Perth", {line({{0.22, 0.06}, {0.02, 0.24}, {L, 0.0}, {L, 1.0}, {0.02, 0.76}, {0.22, 0.94}})}};
    // 6 Nauthiz: stave crossed by a falling bar, set high so that the turned
    // stone shows it low and the two can be told apart.
    g[6] = {"Nauthiz", {line({{0.0, 0.0}, {0.0, 1.0}}), line({{-0.22, 0.19}, {0.22, 0.45}})}};
    // 7 Inguz: a diamond.
    g[7] = {"Inguz", {loop({{0.0, 0.20}, {0.26, 0.50}, {0.0, 0.80}, {-0.26, 0.50}})}};
    // 8 Eihwaz: stave with a hook right at the top and left at the bottom.
    g[8] = {"Eihwaz", {line({{0.21, 0.21}, {0.0, 0.02}, {0.0, 0.98}, {-0.21, 0.79}})}};
    // 9 Algiz: stave with two branches rising from its middle.
    g[9] = {"Algiz", {line({{0.0, 0.0}, {0.0, 1.0}}), line({{-0.26, 0.06}, {0.0, 0.40}, {0.26, 0.06}})}};
    // 10 Fehu: stave with two branches rising to the right.
    g[10] = {"Fehu",
             {line({{L, 0.0}, {L, 1.0}}), line({{L, 0.30}, {0.22, 0.04}}), line({{L, 0.58}, {0.22, 0.32}})}};
    // 11 Wunjo: stave with a triangular flag.
    g[11] = {"Wunjo", {line({{L, 1.0}, {L, 0.0}, {0.21, 0.23}, {L, 0.46}})}};
    // 12 Jera: two interlocking angles.
    g[12] = {"Jera",
             {line({{0.07, 0.10}, {-0.26, 0.38}, {0.07, 0.66}}),
              line({{-0.07, 0.34}, {0.26, 0.62}, {-0.07, 0.90}})}};
    // 13 Kenaz: an open angle.
    g[13] = {"Kano", {line({{0.17, 0.18}, {-0.17, 0.50}, {0.17, 0.82}})}};
    // 14 Tiwaz: an arrow pointing up.
    g[14] = {"Teiwaz", {line({{0.0, 0.02}, {0.0, 1.0}}), line({{-0.27, 0.30}, {0.0, 0.02}, {0.27, 0.30}})}};
    // 15 Berkana: stave with two pointed bowls.
    g[15] = {"Berkana",
             {line({{L, 0.0}, {L, 1.0}}), line({{L, 0.0}, {0.20, 0.25}, {L, 0.50}, {0.20, 0.75}, {L, 1.0}})}};
    // 16 Ehwaz: two staves joined at the top by a V.
    g[16] = {"Ehwaz", {line({{-0.25, 1.0}, {-0.25, 0.0}, {0.0, 0.30}, {0.25, 0.0}, {0.25, 1.0}})}};
    // 17 Laguz: stave with a short branch falling from the top to the right.
    g[17] = {"Laguz", {line({{-0.13, 1.0}, {-0.13, 0.0}, {0.20, 0.30}})}};
    // 18 Hagalaz: two staves with one falling crossbar.
    g[18] = {"Hagalaz",
             {line({{-0.22, 0.0}, {-0.22, 1.0}}), line({{0.22, 0.0}, {0.22, 1.0}}),
              line({{-0.22, 0.36}, {0.22, 0.62}})}};
    // 19 Raido: stave with a pointed bowl and a leg.
    g[19] = {"Raido", {line({{L, 1.0}, {L, 0.0}, {0.18, 0.24}, {L, 0.48}, {0.22, 1.0}})}};
    // 20 Thurisaz: stave with a thorn to the right.
    g[20] = {"Thurisaz", {line({{L, 0.0}, {L, 1.0}}), line({{L, 0.27}, {0.20, 0.50}, {L, 0.73}})}};
    // 21 Dagaz: two triangles meeting between two staves.
    g[21] = {"Dagaz", {loop({{-0.26, 0.0}, {0.26, 1.0}, {0.26, 0.0}, {-0.26, 1.0}})}};
    // 22 Isa: a single stave.
    g[22] = {"Isa", {line({{0.0, 0.0}, {0.0, 1.0}})}};
    // 23 Sowilo: a lightning stroke.
    g[23] = {"Sowelu", {line({{0.17, 0.0}, {-0.20, 0.55}, {0.20, 0.45}, {-0.17, 1.0}})}};
    // 24 the blank stone.
    g[24] = {"Odin", {}};
    return g;
}

} // namespace

StateRune runeOfState(int state) {
    static const int reversedOf[16] = {0, 2, 3, 4, 5, 6, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20};
    if (state >= 0 && state < kRunes) return {state, false};
    if (state >= kRunes && state < kRuneStates) return {reversedOf[state - kRunes], true};
    throw std::out_of_range("rune state");
}

const Glyph& glyph(int rune) {
    static const std::vector<Glyph> glyphs = makeGlyphs();
    return glyphs.at(size_t(rune));
}

std::vector<Polyline> glyphStrokes(int rune, bool reversed) {
    std::vector<Polyline> s = glyph(rune).strokes;
    if (reversed) {
        for (Polyline& p : s)
            for (Pt& q : p.pts) q = {-q.x, 1.0 - q.y};
    }
    return s;
}

} // namespace runeart
