#include "casting/instancelock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessivar {

namespace {

// Other names for a folder or a lock file whose first name cannot be used.
constexpr int AlternateNames = 3;

QString Alternate(const QString& name, int k, const QString& suffix = QString()) {
    return k == 0 ? name + suffix : QStringLiteral("%1-%2%3").arg(name).arg(k).arg(suffix);
}

bool Private(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool OwnPlainFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

// The folder, opened without following a link, when it is private to the user; made first
// when it is missing and asked to. -1 otherwise.
int OpenPrivateFolder(const QString& path, bool make = true) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) return -1;
    if (make && ::mkdir(name.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(path).path());
        ::mkdir(name.constData(), 0700);
    }
    const int dir = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    struct stat st {};
    if (::fstat(dir, &st) != 0 || !Private(st)) {
        ::close(dir);
        return -1;
    }
    return dir;
}

enum class Take { Held, HeldByAnother, Unusable };

// Takes the lock on one name in an open private folder. A name that holds anything but a
// plain file of the user's own is not even opened.
Take TakeLock(int dir, const QString& file, int& fd) {
    const QByteArray name = QFile::encodeName(file);
    struct stat st {};
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !OwnPlainFile(st))
        return Take::Unusable;
    fd = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0600);
    if (fd < 0) return Take::Unusable;
    Take taken = Take::Unusable;
    if (::fstat(fd, &st) == 0 && OwnPlainFile(st)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            taken = Take::Held;
        else if (errno == EWOULDBLOCK)
            taken = Take::HeldByAnother;
    }
    if (taken != Take::Held) {
        ::close(fd);
        fd = -1;
    }
    return taken;
}

// Whether a running instance holds a lock under another of the names than the one held on
// `held`. An instance that started while an earlier name could not be used (a folder, a
// pipe) holds a later one, and is still running when that earlier name is freed: a start
// that takes the earlier name must see it. Nothing is made or changed here.
bool HeldUnderAnotherName(const QStringList& folders, const QString& base, int held) {
    struct stat own {};
    if (::fstat(held, &own) != 0) return false;
    for (const QString& folder : folders) {
        const int dir = OpenPrivateFolder(folder, false);
        if (dir < 0) continue;
        bool another = false;
        for (int k = 0; k <= AlternateNames && !another; ++k) {
            const QByteArray name = QFile::encodeName(Alternate(base, k, QStringLiteral(".lock")));
            struct stat st {};
            if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !OwnPlainFile(st))
                continue;
            if (st.st_dev == own.st_dev && st.st_ino == own.st_ino) continue;
            const int fd =
                ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) continue;
            another = ::fstat(fd, &st) == 0 && OwnPlainFile(st) && ::flock(fd, LOCK_SH | LOCK_NB) != 0 &&
                      errno == EWOULDBLOCK;
            ::close(fd);
        }
        ::close(dir);
        if (another) return true;
    }
    return false;
}

struct InstanceDecision {
    bool decided = false;
    bool another = false;
    std::unique_ptr<InstanceLock> lock;
};

InstanceDecision& Decision() {
    static InstanceDecision decision;
    return decision;
}

} // namespace

QStringList InstanceLockFolders() {
    QStringList folders;
    // The user's runtime folder, which the toolkit accepts only when it is the user's own
    // and closed to others; then folders of the program's own in the user's cache and in the
    // temporary folder. A fixed name in the shared temporary folder could be taken by another
    // user first, so it carries the user's number and has alternates too.
    folders << QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString temp = QDir::tempPath() + QStringLiteral("/tessivar-%1").arg(::geteuid());
    for (const QString& own : {cache.isEmpty() ? QString() : cache + QStringLiteral("/tessivar"), temp})
        for (int k = 0; !own.isEmpty() && k <= AlternateNames; ++k) folders << Alternate(own, k);
    folders.removeAll(QString());
    return folders;
}

InstanceLock::InstanceLock(const QStringList& folders) : folders_(folders) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::Acquire() {
    if (fd_ >= 0) return true;
    const QString base = QStringLiteral("tessivar-%1").arg(::geteuid());
    for (const QString& folder : folders_) {
        const int dir = OpenPrivateFolder(folder);
        if (dir < 0) continue;
        for (int k = 0; k <= AlternateNames; ++k) {
            const QString file = Alternate(base, k, QStringLiteral(".lock"));
            const Take taken = TakeLock(dir, file, fd_);
            if (taken == Take::Unusable) continue;
            ::close(dir);
            if (taken == Take::HeldByAnother) return false;
            if (HeldUnderAnotherName(folders_, base, fd_)) {
                ::close(fd_);
                fd_ = -1;
                return false;
            }
            path_ = QDir(folder).filePath(file);
            // For people looking: which process holds it. The lock itself is the flock.
            const QByteArray pid = QByteArray::number(::getpid()) + '\n';
            const bool noted = ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.constData(), pid.size(), 0) > 0;
            (void)noted;
            return true;
        }
        ::close(dir);
    }
    std::fputs("Tessivar found no private folder for its single-instance lock and runs without it.\n",
               stderr);
    return true;
}

bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && Private(st);
}

void DecideSingleInstance(const QStringList& folders) {
    InstanceDecision& d = Decision();
    if (d.decided) return;
    d.decided = true;
    d.lock = std::make_unique<InstanceLock>(folders);
    d.another = !d.lock->Acquire();
}

bool AnotherInstanceRunning() { return Decision().another; }

} // namespace tessivar
