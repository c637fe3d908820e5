#include "catalogue/picturestyles.h"

#include "catalogue/shared.h"

namespace tessivar {

QString StylePicturePath(int styleIndex, int state) {
    return QStringLiteral(":/styles/style%1/rune%2.gif").arg(styleIndex + 1).arg(state, 2, 10, QLatin1Char('0'));
}

void LoadPictureStyle() {
    if (StyleIndex < 0 || StyleIndex >= StyleCount) return;
    // Each picture is decoded straight into Image1; nothing of the style is kept elsewhere,
    // so the previous style's pictures go as soon as nothing on screen shows them.
    for (int s = 0; s < RuneStateCount; ++s) Image1[s] = QPixmap(StylePicturePath(StyleIndex, s));
}

} // namespace tessivar
