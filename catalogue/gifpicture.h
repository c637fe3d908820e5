#pragma once
// GIF pictures read with giflib into 8-bit indexed images: a rune picture takes a quarter of
// the memory it takes as a 32-bit one, and the transparent colour keeps alpha 0.
#include <QByteArrayView>
#include <QImage>

namespace tessivar {

// The first frame of a GIF file's bytes as an Indexed8 image of the file's screen size
// (the frame placed at its offset, the rest transparent); a null image for anything giflib
// cannot read.
QImage DecodeGifPicture(QByteArrayView bytes);

} // namespace tessivar
