/*
 * Holds the values the windows share, among them the pictures of the current style. A PictureArray
 * keeps a picture in up to two forms, the image as read and the pixmap made from it. A lookup goes
 * from reader to image to pixmap and skips the steps already done.
 */
#include "catalogue/shared.h"

#include <algorithm>

namespace tessivar {

std::int16_t StyleIndex = 0;
PictureArray Image1;

// The state must lie in 0..40, the range of both arrays.
QPixmap& PictureArray::operator[](int state) {
    if (!set_) set_ = new Set();
    const auto s = static_cast<std::size_t>(state);
    QPixmap& pixmap = set_->pixmaps[s];
    if (pixmap.isNull() && set_->sources[s].isNull() && set_->read) set_->sources[s] = set_->read(state);
    if (pixmap.isNull() && !set_->sources[s].isNull())
        pixmap = QPixmap::fromImage(set_->sources[s].convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                    Qt::NoFormatConversion);
    return pixmap;
}

void PictureArray::releaseUnshown() {
    if (!set_) return;
    // A detached pixmap shares its data with no copy, so it can go; the next lookup makes it again
    // from its source.
    for (QPixmap& pixmap : set_->pixmaps)
        if (!pixmap.isNull() && pixmap.isDetached()) pixmap = QPixmap();
}

int PictureArray::pixmapsHeld() const {
    if (!set_) return 0;
    return static_cast<int>(std::count_if(set_->pixmaps.begin(), set_->pixmaps.end(),
                                          [](const QPixmap& p) { return !p.isNull(); }));
}

void PictureArray::clear() {
    if (!set_) return;
    for (auto& p : set_->pixmaps) p = QPixmap();
    for (auto& i : set_->sources) i = QImage();
    set_->read = nullptr;
}

void PictureArray::setReader(std::function<QImage(int state)> read) {
    // clear() also drops the reader, so it has to run before the new one is stored.
    clear();
    if (!set_) set_ = new Set();
    set_->read = std::move(read);
}

void PictureArray::setSources(std::array<QImage, RuneStateCount>&& sources) {
    clear();
    if (!set_) set_ = new Set();
    set_->sources = std::move(sources);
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
