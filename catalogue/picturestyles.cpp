#include "catalogue/picturestyles.h"

#include "catalogue/shared.h"

#include "catalogue/resourcepictures.h"

#include <QImage>

namespace tessivar {

QString StylePicturePath(int styleIndex, int state) {
    return QStringLiteral(":/styles/style%1/rune%2.gif")
        .arg(styleIndex + 1)
        .arg(state, 2, 10, QLatin1Char('0'));
}

namespace {

// A style read ahead of need (the stored one, while the splash waits).
struct StyleReadAhead {
    int style = -1;
    std::array<QImage, RuneStateCount> pictures;
};

StyleReadAhead& Prepared() {
    static StyleReadAhead prepared;
    return prepared;
}

std::array<QImage, RuneStateCount> ReadStyle(int style) {
    // One thread reads them all: the 41 small GIFs take a few milliseconds with giflib, and
    // the memory they come in stays in one heap rather than in a heap per worker thread.
    // (A style that was not read ahead is read picture by picture, as they are asked for.)
    std::array<QImage, RuneStateCount> pictures;
    for (int s = 0; s < RuneStateCount; ++s) pictures[s] = ReadResourcePicture(StylePicturePath(style, s));
    return pictures;
}

} // namespace

void PrepareStyle(int style) {
    if (style < 0 || style >= StyleCount || Prepared().style == style) return;
    Prepared().pictures = ReadStyle(style);
    Prepared().style = style;
}

int PreparedStyle() { return Prepared().style; }

void LoadPictureStyle() {
    if (StyleIndex < 0 || StyleIndex >= StyleCount) return;
    // The old style goes first; only the pictures still on show live on until replaced.
    Image1.clear();
    StyleReadAhead& prepared = Prepared();
    if (prepared.style == StyleIndex) {
        prepared.style = -1;
        Image1.setSources(std::move(prepared.pictures));
        prepared.pictures = {};
    } else {
        const int style = StyleIndex;
        Image1.setReader([style](int state) { return ReadResourcePicture(StylePicturePath(style, state)); });
    }
}

} // namespace tessivar
