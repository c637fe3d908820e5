// Feeds arbitrary bytes to the spread file reader. A read either fails with a reason or
// yields a name, six rune values in 16 bits and a description; it never crashes or hangs.
#include "records/spreadfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tessivar::SpreadFileRead read = tessivar::ParseSpreadFile(bytes);
    if (read.ok == !read.error.isEmpty()) std::abort();
    if (read.ok) {
        // What was read can be written and read back to the same values.
        const tessivar::SpreadFileRead again =
            tessivar::ParseSpreadFile(tessivar::SpreadFileBytes(read.file));
        if (!again.ok || again.file.runes != read.file.runes) std::abort();
    }
    return 0;
}
