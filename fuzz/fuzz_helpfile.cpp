// Feeds arbitrary bytes to the help file reader, as a help file and as the stream the
// reading process hands back. A read either yields a file whose default topic is there or
// nothing at all; the program's process never crashes, hangs or runs out of memory.
#include "preferences/chmfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tessivar::ChmFile chm = tessivar::ChmFile::FromBytes(bytes);
    if (chm.isOpen()) {
        if (!chm.contains(chm.defaultTopic())) std::abort();
        if (const auto sitemap = chm.object(chm.contentsFile())) tessivar::ParseSitemap(*sitemap);
    } else if (chm.object(QStringLiteral("/#SYSTEM"))) {
        std::abort(); // a file that is not open holds nothing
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
