// A stand-in for the help reader that misbehaves as its environment says, so that the tests
// see what the program does with a reader that crashes, hangs, floods its output or says
// something else than it should. HELP_READER_STANDIN_DOES names the behaviour:
//   good     the stream of a small help file, exit 0
//   crash    the same stream, then a crash
//   exit3    the same stream, then exit code 3
//   hang     half the stream, then waits for ever
//   flood    far more output than any help file, then waits for ever
//   garbage  bytes that are no stream, exit 0
//   fds      the descriptors it was started with, one a line, into the file that
//            HELP_READER_STANDIN_REPORT names; exit 1
#include "preferences/chmfile.h"

#include <QFile>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray SmallHelpStream() {
    QByteArray system("\x03\0\0\0", 4);
    const QByteArray topic("index.htm", 10); // with its terminating zero
    system += QByteArray("\x02\0", 2) + char(topic.size()) + '\0' + topic;
    return tessivar::EncodeHelpObjects(
        {{"/#SYSTEM", system}, {"/index.htm", "<html><body><p>Told by a stand-in.</p></body></html>"}});
}

void Write(const QByteArray& data) {
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(left));
        if (n <= 0) return;
        at += n;
        left -= n;
    }
}

// The descriptors open now, but for the one that lists them.
QByteArrayList OpenDescriptors() {
    QByteArrayList open;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return open;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != ".." && name.toInt() != ::dirfd(dir)) open << name;
    }
    ::closedir(dir);
    return open;
}

[[noreturn]] void WaitForEver() {
    for (;;) ::pause();
}

} // namespace

int main(int argc, char*[]) {
    const QByteArrayList inherited = OpenDescriptors();
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    if (argc != 2) return 2;
    const QByteArray how = qgetenv("HELP_READER_STANDIN_DOES");
    const QByteArray stream = SmallHelpStream();
    if (how == "good") {
        Write(stream);
        return 0;
    }
    if (how == "crash") {
        Write(stream);
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
        return 0;
    }
    if (how == "exit3") {
        Write(stream);
        return 3;
    }
    if (how == "hang") {
        Write(stream.left(stream.size() / 2));
        WaitForEver();
    }
    if (how == "flood") {
        // Bounded, so that a reader that forgot its own bound only waits.
        const QByteArray block(1 << 20, 'x');
        for (qint64 sent = 0; sent < tessivar::MaxHelpStreamBytes() + (32 << 20); sent += block.size())
            Write(block);
        WaitForEver();
    }
    if (how == "garbage") {
        Write("this is no stream of help objects");
        return 0;
    }
    if (how == "fds") {
        QFile out(QString::fromLocal8Bit(qgetenv("HELP_READER_STANDIN_REPORT")));
        if (!out.open(QIODevice::WriteOnly)) return 2;
        out.write(inherited.join('\n'));
        return 1;
    }
    return 2;
}
