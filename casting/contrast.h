#pragma once
// How well one colour stands out from another, as the contrast ratio of their relative
// luminance: from 1 (the same) to 21 (black on white). 4.5 reads well for text; 3 for large
// or bold text.
#include <QColor>

namespace tessivar {

double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever stands out more from background.
QColor LegibleTextColor(const QColor& background);

} // namespace tessivar
