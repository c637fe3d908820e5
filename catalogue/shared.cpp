/*
 * Defines the state the windows share and puts it back to its starting values on request. The
 * style pictures sit in an array allocated at first access, so the global Image1 creates no pixmap
 * before then.
 */
#include "catalogue/shared.h"

namespace tessivar {

std::int16_t StyleIndex = 0;
PictureArray Image1;

QPixmap& PictureArray::operator[](int state) {
    if (!pictures_) pictures_ = new std::array<QPixmap, RuneStateCount>();
    return (*pictures_)[static_cast<std::size_t>(state)];
}

// The array itself is kept, so a reference taken earlier stays valid and sees a null picture.
void PictureArray::clear() {
    if (pictures_)
        for (auto& p : *pictures_) p = QPixmap();
}
std::int16_t MenuRune = 0;
std::int16_t MenuPosition = 0;
std::int16_t ReturnToCast = 0;
std::array<std::array<QString, 6>, 6> EditedSpreads;
std::int16_t RememberEdits = 0;
QString SpreadBeforeEdit;
std::int16_t SpreadShownBeforeEdit = 0;

void ResetSharedState() {
    StyleIndex = 0;
    Image1.clear();
    MenuRune = MenuPosition = ReturnToCast = 0;
    for (auto& row : EditedSpreads)
        for (auto& s : row) s.clear();
    RememberEdits = 0;
    SpreadBeforeEdit.clear();
    SpreadShownBeforeEdit = 0;
}

} // namespace tessivar
