#include "preferences/helpreading.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tessivar {

namespace {

QString g_readerProgram;

// Run in the reader's process between fork and exec: every descriptor past the standard
// three is closed at the exec, whether or not whoever opened it asked for that. The
// program's own (the X connection, D-Bus, event descriptors) are marked so already; one
// inherited from the program's own start may not be. Only calls that are safe after fork.
void CloseInheritedDescriptors() {
    if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
    rlimit open{};
    const long last = ::getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY
                          ? static_cast<long>(std::min<rlim_t>(open.rlim_cur, 1 << 16))
                          : 1 << 16;
    for (int fd = 3; fd < last; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

} // namespace

QString HelpReaderProgram() {
    if (!g_readerProgram.isEmpty()) return g_readerProgram;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tessivar-help-reader"));
}

void SetHelpReaderProgram(const QString& program) { g_readerProgram = program; }

HelpReading::HelpReading(const QString& helpFile, QObject* parent) : QObject(parent), helpFile_(helpFile) {
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.setChildProcessModifier(CloseInheritedDescriptors);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &HelpReading::giveUp);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &HelpReading::readAnswer);
    connect(&process_, &QProcess::finished, this, &HelpReading::end);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A reader that never started sends no finished().
        if (error == QProcess::FailedToStart) end(-1, QProcess::CrashExit);
    });
}

HelpReading::~HelpReading() {
    process_.disconnect(this);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

void HelpReading::start(const QString& program, int deadlineMs) {
    deadline_.start(deadlineMs);
    process_.start(program, {helpFile_}, QIODevice::ReadOnly);
}

void HelpReading::readAnswer() {
    const QByteArray more = process_.readAllStandardOutput();
    if (givenUp_) return;
    answer_ += more;
    if (answer_.size() > MaxHelpStreamBytes()) giveUp();
}

// A reader past its time or its bound: killed, and the reading ends when it is gone.
void HelpReading::giveUp() {
    if (givenUp_ || finished_) return;
    givenUp_ = true;
    answer_.clear();
    process_.kill();
}

void HelpReading::end(int exitCode, QProcess::ExitStatus status) {
    if (finished_) return;
    finished_ = true;
    deadline_.stop();
    if (!givenUp_ && status == QProcess::NormalExit && exitCode == 0) {
        answer_ += process_.readAllStandardOutput();
        if (auto objects = DecodeHelpObjects(answer_)) {
            auto file = std::make_unique<ChmFile>(ChmFile::FromObjects(std::move(*objects)));
            if (file->isOpen()) file_ = std::move(file);
        }
    }
    answer_.clear();
    emit finished();
}

} // namespace tessivar
