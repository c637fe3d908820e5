#pragma once
// The picture styles (ten today): each a full set of 41 rune pictures, one style held at a time.
#include <QString>
#include <array>

namespace tessivar {

struct StyleName {
    const char* name; // shown by the preferences window
};

// The styles by StyleIndex; style k's pictures are in the folder style<k + 1>.
inline constexpr std::array StyleNames = {
    StyleName{"Granite (Default style)"},
    StyleName{"Stone"},
    StyleName{"Green Marble"},
    StyleName{"Lavender Marble"},
    StyleName{"Ruby"},
    StyleName{"Emerald"},
    StyleName{"Paisley"},
    StyleName{"Midnight"},
    StyleName{"Golden Swirl"},
    StyleName{"Wood Grain"},
};
inline constexpr int StyleCount = static_cast<int>(StyleNames.size());

// Resource path of picture s of style index k (0..StyleCount - 1).
QString StylePicturePath(int styleIndex, int state);

// Fills Image1 with the 41 pictures of the style StyleIndex; outside the table it does nothing.
// Pictures read ahead (PrepareStyle) are taken whole; otherwise each is read from the
// program's built-in files the first time it is asked for.
void LoadPictureStyle();

// Reads the pictures of a style of the table ahead of need: the next LoadPictureStyle of that style
// takes them instead of reading them again.
void PrepareStyle(int style);
// The style read ahead and not yet taken, or -1.
int PreparedStyle();

} // namespace tessivar
