/*
 * Turns the bytes of a help file into a list of paths and contents. UnpackHelpFile has the
 * structure checked first, lets chmlib open an in-memory copy of the same bytes, and pulls out
 * each listed object; WriteAll serves both to fill that copy and to send results to a descriptor.
 */
#include "preferences/helpreader/unpack.h"

#include "preferences/chmfile.h"

#include <chm_lib.h>

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

static_assert(tessivar::ChmMaxNameBytes == CHM_MAX_PATHLEN, "names are checked against chmlib's bound");

namespace tessivar {

namespace {

// chmlib opens files by name: it is handed a file in memory that holds the checked bytes
// themselves, so that what it reads cannot change after the check.
chmFile* OpenChecked(const QByteArray& bytes) {
    const int image = memfd_create("tessivar-help", MFD_CLOEXEC);
    if (image < 0) return nullptr;
    chmFile* chm = nullptr;
    // Opening the /proc path gives chmlib a file position of its own, at the start, so the image
    // needs no rewind after writing.
    if (WriteAll(image, bytes)) chm = chm_open(("/proc/self/fd/" + QByteArray::number(image)).constData());
    ::close(image); // chmlib holds a descriptor of its own
    return chm;
}

} // namespace

std::optional<std::vector<std::pair<QByteArray, QByteArray>>> UnpackHelpFile(const QByteArray& bytes) {
    const auto entries = CheckChmStructure(bytes);
    if (!entries) return std::nullopt;
    chmFile* chm = OpenChecked(bytes);
    if (!chm) return std::nullopt;
    std::vector<std::pair<QByteArray, QByteArray>> objects;
    for (const ChmEntry& e : *entries) {
        chmUnitInfo unit{};
        unit.start = e.offset;
        unit.length = e.length;
        unit.space = static_cast<int>(e.section);
        // unit{} zeroed the path, so a name within ChmMaxNameBytes stays terminated.
        std::memcpy(unit.path, e.name.constData(), static_cast<std::size_t>(e.name.size()));
        QByteArray data(static_cast<qsizetype>(e.length), Qt::Uninitialized);
        // An empty object is kept without asking chmlib; a short retrieval drops the object.
        if (e.length > 0 &&
            chm_retrieve_object(chm, &unit, reinterpret_cast<unsigned char*>(data.data()), 0,
                                static_cast<LONGINT64>(e.length)) != static_cast<LONGINT64>(e.length))
            continue;
        objects.emplace_back(e.name, data);
    }
    chm_close(chm);
    return objects;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        // write may take less than asked: if 4 of 10 bytes go out, the next round sends the other
        // 6.
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace tessivar
