#pragma once
// The pictures built into the program: read straight from their bytes (GIFs with giflib, as
// 8-bit images), and pictures read ahead of need (while the splash waits) kept until their
// window takes them.
#include <QImage>
#include <QPixmap>
#include <QString>

namespace tessivar {

// The built-in picture at a resource path (":/pictures/background.png"); a null image when
// there is none. A GIF comes back as an Indexed8 image, anything else as Qt reads it.
QImage ReadResourcePicture(const QString& path);

// Reads a built-in picture now, for a window that is made later.
void PreparePicture(const QString& path);
// The picture as a pixmap: the one read ahead, if any (handed over, not kept), or read now.
QPixmap TakePreparedPicture(const QString& path);

} // namespace tessivar
