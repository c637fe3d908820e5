#pragma once
// The lock that marks a running instance of the program: an flock() on a file of the user's
// own in a folder private to the user. The kernel lets go of it when its holder ends in any
// way, so a file left behind by a crash, or one that holds anything at all (nothing, garbage,
// another program's lock), is simply taken over. A name that cannot be used (a folder, a
// link, a pipe, a file of another user) is passed over for the next of a few fixed names,
// the same for every instance, so the check is never given up while any private place is left.
#include <QString>
#include <QStringList>

namespace tessivar {

// The folders the lock may live in, the fittest first: the user's runtime folder, a folder of
// the program's under the user's cache folder, and one under the temporary folder.
QStringList InstanceLockFolders();

class InstanceLock {
public:
    explicit InstanceLock(const QStringList& folders = InstanceLockFolders());
    ~InstanceLock(); // lets the lock go
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock in the first private folder, made where it is missing and is the
    // program's own to make. False only when a running instance holds it. True also in the
    // one case that no private place for a lock is left at all: a start is never refused when
    // no instance runs.
    bool Acquire();
    bool Held() const { return fd_ >= 0; }
    // The file held, while held.
    const QString& Path() const { return path_; }

private:
    QStringList folders_;
    QString path_;
    int fd_ = -1;
};

// True for a folder (not a link to one) that the user owns and nobody else can write to.
bool IsPrivateFolder(const QString& path);

// Decides once for the run whether another instance was running, and holds this instance's
// lock until the process ends. Later calls change nothing.
void DecideSingleInstance(const QStringList& folders = InstanceLockFolders());
bool AnotherInstanceRunning();

} // namespace tessivar
