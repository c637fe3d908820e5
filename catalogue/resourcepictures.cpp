#include "catalogue/resourcepictures.h"

#include "catalogue/gifpicture.h"

#include <QFileInfo>
#include <QHash>
#include <QResource>

#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

namespace tessivar {

namespace {

QHash<QString, QPixmap>& Prepared() {
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

struct Mapping {
    quintptr start = 0, end = 0;
    bool readOnlyFile = false;
};

// The mapping of this process that holds the address, from /proc/self/maps.
Mapping MappingOf(quintptr address) {
    Mapping found;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return found;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0, inode = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %lu", &start, &end, perms, &inode) != 4) continue;
        if (address < start || address >= end) continue;
        found = {start, end, perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p' && inode != 0};
        break;
    }
    std::fclose(maps);
    return found;
}

} // namespace

void ReleaseBuiltInFiles() {
    // The built-in files lie in the program's read-only data, which holds little else. All of
    // it is dropped at once, also the pages the system mapped around those that were read.
    // Only a read-only mapping of a file: its pages are read from the file again when
    // touched, so dropping them loses nothing. Dropping the whole mapping costs a couple of
    // microseconds.
    static const Mapping ours = [] {
        const QResource known(QStringLiteral(":/interpretations.txt"));
        return known.isValid() ? MappingOf(reinterpret_cast<quintptr>(known.data())) : Mapping();
    }();
    if (!ours.readOnlyFile) return;
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const quintptr from = (ours.start + page - 1) / page * page;
    const quintptr to = ours.end / page * page;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

QImage ReadResourcePicture(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return QImage();
    const QByteArray bytes = resource.uncompressedData();
    // The reader is named by the file's ending, so that no other image plugin is loaded to
    // guess it.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QImage image = format == "gif" ? DecodeGifPicture(QByteArrayView(bytes))
                                   : QImage::fromData(bytes, format.constData());
    // What was read is in the picture now; the bytes' pages can go.
    if (resource.compressionAlgorithm() == QResource::NoCompression) ReleaseBuiltInFiles();
    return image;
}

void PreparePicture(const QString& path) {
    if (!Prepared().contains(path)) Prepared().insert(path, QPixmap::fromImage(ReadResourcePicture(path)));
}

QPixmap TakePreparedPicture(const QString& path) {
    const auto it = Prepared().constFind(path);
    if (it == Prepared().cend()) return QPixmap::fromImage(ReadResourcePicture(path));
    QPixmap picture = *it;
    Prepared().erase(it);
    return picture;
}

} // namespace tessivar
