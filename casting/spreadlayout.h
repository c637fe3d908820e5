#pragma once
// Sizes and places of the reading panel and of every spread's images and labels, worked out
// from the main window's outer size. Plain arithmetic on twips; the window applies the result.
#include "casting/twips.h"

#include <QHash>
#include <QString>

namespace tessivar {

using ControlPlaces = QHash<QString, TwipsRect>;

// The design places of the spread controls, the answer label and the reading panel.
const ControlPlaces& DesignPlaces();

// Lays out every spread for an outer size of width x height twips (at least the minimum
// of the main window). Reads and writes places in `places`, which starts from the design places
// or the previous layout; the anchors it reads are never moved.
void LayoutSpreads(int width, int height, ControlPlaces& places);

} // namespace tessivar
