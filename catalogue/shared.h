#pragma once
// State shared by several windows, as one module, the way every window sees it.
#include "catalogue/runetables.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>

namespace tessivar {

// The picture style in use, 0..9.
extern std::int16_t StyleIndex;
// The current style's picture of each rune state. Every rune picture on show is a copy
// of one of these (an implicitly shared QPixmap with the same cacheKey), never a redraw.
// The style is held as read (8-bit pictures, a quarter of the size); a picture becomes a
// pixmap when it is first asked for, once the application exists, and stays one until the
// style goes or releaseUnshown() lets it go. Asking for one picture never touches another,
// so a reference to an entry stays good across further lookups.
class PictureArray {
public:
    QPixmap& operator[](int state);
    void clear();
    // The style's pictures as read, one per state, in place of the pictures held now.
    void setSources(std::array<QImage, RuneStateCount>&& sources);
    // In place of the pictures held now, a style whose pictures are read when first asked
    // for (a style change reads only what is on show), then kept as read.
    void setReader(std::function<QImage(int state)> read);
    // Lets go of the pixmaps that nothing else holds any more: no control shows them. They
    // are made again from the style as read when asked for. The main window calls it when
    // the spread on show is replaced or hidden, so that the pixmaps held stay those on show.
    void releaseUnshown();
    // How many pictures are held as pixmaps now.
    int pixmapsHeld() const;

private:
    struct Set {
        std::array<QImage, RuneStateCount> sources;
        std::array<QPixmap, RuneStateCount> pixmaps;
        std::function<QImage(int)> read;
    };
    Set* set_ = nullptr;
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
