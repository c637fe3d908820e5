#pragma once
// The ten picture styles: each a full set of 41 rune pictures, one style held at a time.
#include <QString>
#include <array>

namespace tessivar {

inline constexpr int StyleCount = 10;

struct StyleName {
    const char* name;   // shown by the preferences window
    const char* window; // the set's own name, Style1 .. Style10
};

inline constexpr std::array<StyleName, StyleCount> StyleNames = {{
    {"Granite (Default style)", "Style1"},
    {"Stone", "Style2"},
    {"Green Marble", "Style3"},
    {"Lavender Marble", "Style4"},
    {"Ruby", "Style5"},
    {"Emerald", "Style6"},
    {"Paisley", "Style7"},
    {"Midnight", "Style8"},
    {"Golden Swirl", "Style9"},
    {"Wood Grain", "Style10"},
}};

// Resource path of picture s of style index k (0..9).
QString StylePicturePath(int styleIndex, int state);

// Fills Image1 with the 41 pictures of the style StyleIndex; outside 0..9 it does nothing.
// Pictures read ahead (PrepareStyle) are taken whole; otherwise each is read from the
// program's built-in files the first time it is asked for.
void LoadPictureStyle();

// Reads the pictures of a style (0..9) ahead of need: the next LoadPictureStyle of that style
// takes them instead of reading them again.
void PrepareStyle(int style);
// The style read ahead and not yet taken, or -1.
int PreparedStyle();

} // namespace tessivar
