/*
 * Corrects a stored rectangle step by step. The screen test comes last because it must judge the
 * size and place left by the earlier corrections.
 */
#include "casting/windowplacement.h"

#include "casting/twips.h"

namespace tessivar {

Placement ReadablePlacement(Placement p, const Desktop& desktop) {
    constexpr double Largest = 32767.0 * TwipsPerPixel;
    // An empty available size means the desktop is not known; then only the fixed limit, 32767 *
    // 15 = 491505 twips, applies.
    const bool known = !desktop.available.isEmpty();
    if (p.width > Largest || (known && p.width > desktop.available.width())) p.width = MinimumWindowWidth;
    if (p.height > Largest || (known && p.height > desktop.available.height()))
        p.height = MinimumWindowHeight;
    if (p.left > Largest) p.left = desktop.centred.x();
    if (p.top > Largest) p.top = desktop.centred.y();
    if (p.width < MinimumWindowWidth) p.width = MinimumWindowWidth;
    if (p.height < MinimumWindowHeight) p.height = MinimumWindowHeight;
    if (p.left < 0) p.left = 360;
    if (p.top < 0) p.top = 360;
    const QRectF window(p.left, p.top, p.width, p.height);
    // With no screens listed the place counts as seen and is kept.
    bool seen = desktop.screens.isEmpty();
    for (const QRectF& screen : desktop.screens) seen = seen || screen.intersects(window);
    if (!seen) {
        p.left = desktop.centred.x();
        p.top = desktop.centred.y();
    }
    return p;
}

} // namespace tessivar
