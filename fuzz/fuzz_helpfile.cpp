// Feeds arbitrary bytes to the help file reader, as a help file and as the stream the help
// reader hands back. The structure check and chmlib run here, in the fuzzer's own process
// as in the help reader's, so that anything the check lets through to a fault in chmlib
// shows as a crash. A read either yields a file whose default topic is there or nothing.
#include "preferences/chmfile.h"
#include "preferences/helpreader/unpack.h"

#include <cstdint>
#include <cstdlib>

namespace {

QHash<QByteArray, QByteArray> ToHash(const std::vector<std::pair<QByteArray, QByteArray>>& list) {
    QHash<QByteArray, QByteArray> objects;
    for (const auto& [name, data] : list) objects.insert(name.toLower(), data);
    return objects;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto unpacked = tessivar::UnpackHelpFile(bytes)) {
        // What the reader writes, the program reads back whole, as it was unpacked.
        const auto objects = tessivar::DecodeHelpObjects(tessivar::EncodeHelpObjects(*unpacked));
        if (!objects || *objects != ToHash(*unpacked)) std::abort();
        const tessivar::ChmFile chm = tessivar::ChmFile::FromObjects(*objects);
        if (chm.isOpen()) {
            if (!chm.contains(chm.defaultTopic())) std::abort();
            if (const auto sitemap = chm.object(chm.contentsFile())) tessivar::ParseSitemap(*sitemap);
        } else if (chm.object(QStringLiteral("/#SYSTEM"))) {
            std::abort(); // a file that is not open holds nothing
        }
    }
    if (const auto objects = tessivar::DecodeHelpObjects(bytes)) {
        // What was read is written back to the same stream.
        std::vector<std::pair<QByteArray, QByteArray>> list;
        for (auto it = objects->cbegin(); it != objects->cend(); ++it)
            list.emplace_back(it.key(), it.value());
        const auto again = tessivar::DecodeHelpObjects(tessivar::EncodeHelpObjects(list));
        if (!again || *again != *objects) std::abort();
    }
    return 0;
}
