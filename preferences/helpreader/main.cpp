// tessivar-help-reader: reads one help file for the program's help viewer and writes what it
// holds to standard output, in the stream that DecodeHelpObjects reads.
//
//     tessivar-help-reader FILE
//
// The program starts it afresh for each help file it opens, so that chmlib never runs in the
// program's own process: whatever a damaged file does to chmlib here (a crash, a hang, a
// flood of output), the program kills this process and shows no help. The exit code is 0
// when the whole stream was written, 1 when the file cannot be read as a help file, 2 on a
// wrong call.
#include "preferences/chmfile.h"
#include "preferences/helpreader/unpack.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TESSIVAR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSIVAR_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// The CPU time a reading may take; the program gives up waiting a little later.
constexpr rlim_t ReadSeconds = 3;

// The address space the reader may take: what it has mapped at the start, and 512 MB more.
// Under AddressSanitizer, whose shadow memory is counted too, the bounds of the structure
// check stand alone.
void LimitAddressSpace() {
#ifndef TESSIVAR_ADDRESS_SANITIZER
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm) return;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    if (!read || pages == 0) return;
    const rlim_t bytes =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (512u << 20);
    const rlimit space{bytes, bytes};
    setrlimit(RLIMIT_AS, &space);
#endif
}

// No core files, a few seconds of CPU, a bounded address space, and no file written larger
// than the copy in memory of the help file that chmlib reads.
void LimitResources() {
    const rlimit none{0, 0};
    const rlimit cpu{ReadSeconds, ReadSeconds};
    const auto copy = static_cast<rlim_t>(tessivar::MaxHelpFileBytes());
    const rlimit files{copy, copy};
    setrlimit(RLIMIT_CORE, &none);
    setrlimit(RLIMIT_FSIZE, &files);
    setrlimit(RLIMIT_CPU, &cpu);
    LimitAddressSpace();
}

// The file's bytes, when it is a regular file within the bound. It is opened without
// waiting, so that a FIFO or a device put in its place is refused, never read.
std::optional<QByteArray> ReadHelpFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    QByteArray bytes;
    bool whole = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= tessivar::MaxHelpFileBytes()) {
        bytes.resize(static_cast<qsizetype>(st.st_size) + 1);
        qsizetype have = 0;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + have, static_cast<std::size_t>(bytes.size() - have));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            have += n;
            // A file that grows while it is read is read no further than its size said.
            if (n == 0 || have == bytes.size()) {
                whole = n == 0;
                break;
            }
        }
        bytes.truncate(have);
    }
    ::close(fd);
    if (!whole) return std::nullopt;
    return bytes;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: tessivar-help-reader FILE\n", stderr);
        return 2;
    }
    LimitResources();
    const auto bytes = ReadHelpFile(argv[1]);
    if (!bytes) return 1;
    const auto objects = tessivar::UnpackHelpFile(*bytes);
    if (!objects) return 1;
    return tessivar::WriteAll(STDOUT_FILENO, tessivar::EncodeHelpObjects(*objects)) ? 0 : 1;
}
