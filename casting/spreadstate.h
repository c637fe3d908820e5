#pragma once
// The spread on the main window as plain state: the window shows it and alone changes it;
// the other windows read it through their doors, and ask the window for any change.
#include "catalogue/cast.h"

#include <QString>
#include <algorithm>
#include <array>

namespace tessivar {

struct SpreadState {
    // The current spread, as the main window's caption: a SpreadName, the initial
    // "Tessivar", or whatever a loaded file named.
    QString caption;
    // The rune at each position (SpreadRune); only 0..5 are laid out, saved, printed or copied.
    SpreadRunes runes{};
    // 1 while a cast, loaded or composed spread is laid out (SpreadShown), else 0.
    std::int16_t shown = 0;
    // 10 while the reading panel holds something hovering must not replace (HoverLock), else 0.
    std::int16_t hoverLock = 0;
    // The first and the last record of a loaded spread file.
    QString loadedSpreadName;
    QString savedDescription;
    // Positions 0..5 set aside while another window borrows the display (SavedRune0..5).
    std::array<RuneState, 6> saved{};

    // Positions 0..5 into the snapshot.
    void setAside() { std::copy_n(runes.begin(), saved.size(), saved.begin()); }
};

} // namespace tessivar
