#include "catalogue/picturestyles.h"

#include "catalogue/shared.h"

#include <QImage>
#include <algorithm>
#include <thread>
#include <vector>

namespace tessivar {

QString StylePicturePath(int styleIndex, int state) {
    return QStringLiteral(":/styles/style%1/rune%2.gif").arg(styleIndex + 1).arg(state, 2, 10, QLatin1Char('0'));
}

void LoadPictureStyle() {
    if (StyleIndex < 0 || StyleIndex >= StyleCount) return;
    // Decoding the 41 pictures is most of the work, so it is shared out over a few threads;
    // the call still returns only when the whole style is in Image1, and the pictures become
    // pixmaps here, on the window thread. Nothing of the style is kept elsewhere, so the
    // previous style's pictures go as soon as nothing on screen shows them.
    // The old style goes first; only the pictures still on show live on until replaced.
    Image1.clear();
    std::array<QImage, RuneStateCount> images;
    const int style = StyleIndex;
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    {
        std::vector<std::jthread> threads;
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([&images, style, w, workers] {
                for (int s = w; s < RuneStateCount; s += workers)
                    images[s] = QImage(StylePicturePath(style, s)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            });
    }
    for (int s = 0; s < RuneStateCount; ++s) {
        Image1[s] = QPixmap::fromImage(std::move(images[s]), Qt::NoFormatConversion);
        images[s] = QImage();
    }
}

} // namespace tessivar
