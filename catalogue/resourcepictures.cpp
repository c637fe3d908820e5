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

// Drops the whole pages between two addresses of the built-in files' mapping.
void ReleaseRange(quintptr first, quintptr last) {
    // Only pages of a read-only mapping of a file: dropping them loses nothing, since they
    // are read from the file again when touched. The built-in files all lie in one mapping.
    static Mapping mapping;
    if (first < mapping.start || last > mapping.end) mapping = MappingOf(first);
    if (!mapping.readOnlyFile || last > mapping.end) return;
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    // Whole pages inside the bytes only; the pages at the ends may hold other files' bytes.
    const quintptr from = (first + page - 1) / page * page;
    const quintptr to = last / page * page;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

} // namespace

void ReleaseResourcePages(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    const auto first = reinterpret_cast<quintptr>(bytes.constData());
    ReleaseRange(first, first + static_cast<quintptr>(bytes.size()));
}

void ReleaseBuiltInFiles() {
    // The built-in files lie in the program's read-only data, which holds little else; all
    // of it is dropped at once (reading the files' places one by one would bring their pages
    // in first).
    static const Mapping ours = [] {
        const QResource known(QStringLiteral(":/interpretations.txt"));
        return known.isValid() ? MappingOf(reinterpret_cast<quintptr>(known.data())) : Mapping();
    }();
    if (ours.readOnlyFile) ReleaseRange(ours.start, ours.end);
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
    if (resource.compressionAlgorithm() == QResource::NoCompression) ReleaseResourcePages(bytes);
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
