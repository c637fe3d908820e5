/*
 * Decodes pictures from the program's built-in resources and keeps those read early in one table,
 * keyed by path, until a caller takes them. PreparePicture fills the table and TakePreparedPicture
 * empties it; both read through ReadResourcePicture.
 */
#include "catalogue/resourcepictures.h"

#include "catalogue/gifpicture.h"

#include <QFileInfo>
#include <QHash>
#include <QResource>

namespace tessivar {

namespace {

QHash<QString, QPixmap>& Prepared() {
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

QImage ReadResourcePicture(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return QImage();
    const QByteArray bytes = resource.uncompressedData();
    // The reader is named by the file's ending, so that no other image plugin is loaded to
    // guess it.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    return format == "gif" ? DecodeGifPicture(QByteArrayView(bytes))
                           : QImage::fromData(bytes, format.constData());
}

void PreparePicture(const QString& path) {
    // A path with no picture leaves a null pixmap here, which then counts as prepared.
    if (!Prepared().contains(path)) Prepared().insert(path, QPixmap::fromImage(ReadResourcePicture(path)));
}

QPixmap TakePreparedPicture(const QString& path) {
    const auto it = Prepared().constFind(path);
    if (it == Prepared().cend()) return QPixmap::fromImage(ReadResourcePicture(path));
    // The copy shares the pixmap's data, so it outlives the entry erased next.
    QPixmap picture = *it;
    Prepared().erase(it);
    return picture;
}

} // namespace tessivar
