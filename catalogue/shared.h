#pragma once
// State shared by several windows, as one module, the way every window sees it.
#include "catalogue/runetables.h"

#include <QPixmap>
#include <QString>
#include <array>

namespace tessivar {

// The picture style in use, 0..9.
extern std::int16_t StyleIndex;
// The current style's picture of each rune state. Every rune picture on show is a copy
// of one of these (an implicitly shared QPixmap with the same cacheKey), never a redraw.
// The pixmaps are made on first use, once the application exists.
class PictureArray {
public:
    QPixmap& operator[](int state);
    void clear();

private:
    std::array<QPixmap, RuneStateCount>* pictures_ = nullptr;
};
extern PictureArray Image1;

// The interpretation popup's rune, position and way back to the rune as cast.
extern std::int16_t MenuRune;
extern std::int16_t MenuPosition;
extern std::int16_t ReturnToCast;

// The spread editor's memory for the run.
extern std::array<std::array<QString, 6>, 6> EditedSpreads;
extern std::int16_t RememberEdits;
extern QString SpreadBeforeEdit;
extern std::int16_t SpreadShownBeforeEdit;

// True when two pictures are the very same picture object (shared pixmap data).
inline bool SamePicture(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && !b.isNull() && a.cacheKey() == b.cacheKey();
}

// Puts every shared value back to its start-of-run value (for tests and a fresh start).
void ResetSharedState();

} // namespace tessivar
