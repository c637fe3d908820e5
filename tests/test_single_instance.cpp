// Only one instance runs: the lock on its own, and the built program started again and again
// over whatever a lock's name holds.
#include "casting/instancelock.h"
#include "casting/runemain.h"
#include "casting/timerform.h"
#include "casting/uiseams.h"
#include "catalogue/runetables.h"
#include "test_helpers.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

const QByteArray AlreadyRunning = "Tessivar is already running.";
const QByteArray LoadFromMenu = "Please load your Rune Spreads from the menu.";
constexpr uid_t Nobody = 65534;

// The lock file's name in a folder: the first one, or one of its alternates.
QString LockName(int k = 0) {
    return k == 0 ? QStringLiteral("tessivar-%1.lock").arg(::geteuid())
                  : QStringLiteral("tessivar-%1-%2.lock").arg(::geteuid()).arg(k);
}

// What a name is, as lstat sees it, and what it holds or points to: a planted name that is
// passed over must come out of every start just as it went in.
QString Node(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("missing");
    return QStringLiteral("mode %1 owner %2 inode %3 -> %4 [%5]")
        .arg(st.st_mode, 0, 8)
        .arg(st.st_uid)
        .arg(st.st_ino)
        .arg(QFileInfo(path).symLinkTarget(),
             S_ISREG(st.st_mode) ? QString::fromLatin1(ReadAll(path).toHex()) : QString());
}

bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What a planted name is for the lock: a plain file of the user's own, to be taken over, or
// anything else, to be passed over.
enum class Planted { TakenOver, PassedOver, Failed, NeedsRoot };

// Plants at `path` what a row names; `outside` is a folder for a link's target.
Planted Plant(const QString& kind, const QString& path, const QString& outside) {
    const QByteArray name = QFile::encodeName(path);
    const auto takenOver = [](bool ok) { return ok ? Planted::TakenOver : Planted::Failed; };
    const auto passedOver = [](bool ok) { return ok ? Planted::PassedOver : Planted::Failed; };
    if (kind == QLatin1String("nothing")) return Planted::TakenOver;
    if (kind == QLatin1String("an empty file two days old"))
        return takenOver(
            WriteBytes(path, QByteArray()) &&
            Run(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("2 days ago"), path}));
    if (kind == QLatin1String("garbage"))
        return takenOver(WriteBytes(path, QByteArray("\0\xff\x13garbage\n-7\n", 14)));
    if (kind == QLatin1String("another program's lock of a live process")) {
        // The form of a lock file that names a running process: this test itself.
        return takenOver(
            WriteBytes(path, QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() +
                                 '\n' + QSysInfo::machineHostName().toUtf8() + '\n'));
    }
    if (kind == QLatin1String("a folder")) return passedOver(QDir().mkdir(path));
    if (kind == QLatin1String("a link to a file")) {
        const QString target = QDir(outside).filePath(QStringLiteral("precious"));
        return passedOver(WriteBytes(target, "a file of the user's own, not a lock") &&
                          QFile::link(target, path));
    }
    if (kind == QLatin1String("a dangling link"))
        return passedOver(QFile::link(QDir(outside).filePath(QStringLiteral("nowhere")), path));
    if (kind == QLatin1String("a pipe")) return passedOver(mkfifo(name.constData(), 0600) == 0);
    if (kind == QLatin1String("another user's file")) {
        if (::geteuid() != 0) return Planted::NeedsRoot;
        return passedOver(WriteBytes(path, "someone else's") &&
                          ::chown(name.constData(), Nobody, Nobody) == 0);
    }
    return Planted::Failed;
}

void AddPlantedKinds() {
    QTest::addColumn<QString>("kind");
    for (const char* kind :
         {"nothing", "an empty file two days old", "garbage", "another program's lock of a live process",
          "a folder", "a link to a file", "a dangling link", "a pipe", "another user's file"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_; // shared by the instances, as the user's runtime folder
    QTemporaryDir config_;  // the settings store of the runs
    QTemporaryDir outside_; // where a planted link points
    std::vector<std::unique_ptr<QProcess>> running_;

    QString lockPath(int k = 0) const { return runtime_.filePath(LockName(k)); }
    QString storePath() const { return config_.filePath(QStringLiteral("Tessivar/Tessivar 6.0.conf")); }

    // The lock file of the runtime folder whose first line names this process, or an empty
    // string.
    QString heldBy(qint64 pid) const {
        for (int k = 0; k < 4; ++k)
            if (QFileInfo(lockPath(k)).isFile() && !QFileInfo(lockPath(k)).isSymLink() &&
                ReadAll(lockPath(k)).split('\n').value(0) == QByteArray::number(pid))
                return lockPath(k);
        return QString();
    }

    QProcess* start(const QStringList& args = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        env.insert(QStringLiteral("TESSIVAR_MESSAGES_TO_STDERR"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(TESSIVAR_BINARY), args);
        if (!process->waitForStarted(5000)) return nullptr;
        running_.push_back(std::move(process));
        return running_.back().get();
    }

    // Starts an instance and waits until it holds a lock.
    QProcess* startFirst() {
        QProcess* first = start();
        if (!first) return nullptr;
        QElapsedTimer clock;
        clock.start();
        while (heldBy(first->processId()).isEmpty() && first->state() == QProcess::Running &&
               clock.elapsed() < 10000)
            QTest::qWait(20);
        return heldBy(first->processId()).isEmpty() ? nullptr : first;
    }

    // A second start ends at once with the message, and leaves the first one holding its lock.
    void checkSecondRefused(QProcess* first, const QString& held) {
        QProcess* second = start();
        QVERIFY(second);
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(second->readAllStandardError().contains(AlreadyRunning + "\n"));
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(heldBy(first->processId()), held);
    }

    void clearRuntime() {
        QDirIterator it(runtime_.path(),
                        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(runtime_.isValid() && config_.isValid() && outside_.isValid());
        QVERIFY(IsPrivateFolder(runtime_.path()));
        QVERIFY(QFileInfo::exists(QStringLiteral(TESSIVAR_BINARY)));
    }

    void cleanup() {
        for (auto& p : running_) {
            p->kill();
            p->waitForFinished(5000);
        }
        running_.clear();
        clearRuntime();
        QFile::remove(storePath());
    }

    // The lock by itself, within this process: a live holder keeps it however old its file,
    // and lets it go when it ends.
    void liveHolderKeepsTheLock() {
        QTemporaryDir dir;
        auto first = std::make_unique<InstanceLock>(QStringList{dir.path()});
        QVERIFY(first->Acquire());
        QVERIFY(first->Held());
        QCOMPARE(first->Path(), dir.filePath(LockName()));
        QFile lockFile(first->Path());
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-30),
                                     QFileDevice::FileModificationTime));
        lockFile.close();
        InstanceLock second({dir.path()});
        QVERIFY(!second.Acquire());
        QVERIFY(!second.Held());
        first.reset();
        QVERIFY(second.Acquire());
        QCOMPARE(second.Path(), dir.filePath(LockName()));
    }

    // Whatever a lock's name holds, the lock is taken: a plain file of the user's own is taken
    // over, anything else is passed over for the next name and stays as it was.
    void plantedNameIsTakenOverOrPassedOver_data() { AddPlantedKinds(); }
    void plantedNameIsTakenOverOrPassedOver() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString planted = dir.filePath(LockName());
        const Planted what = Plant(kind, planted, outside_.path());
        if (what == Planted::NeedsRoot) QSKIP("making a file of another user's needs root");
        QVERIFY(what != Planted::Failed);
        const bool takenOver = what == Planted::TakenOver;
        const QString before = Node(planted);
        const QString target = QFileInfo(planted).symLinkTarget();
        const QByteArray targetBytes = target.isEmpty() ? QByteArray() : ReadAll(target);
        InstanceLock lock({dir.path()});
        QVERIFY(lock.Acquire());
        QVERIFY(lock.Held());
        QCOMPARE(lock.Path(), dir.filePath(LockName(takenOver ? 0 : 1)));
        if (!takenOver) QCOMPARE(Node(planted), before);
        if (!target.isEmpty()) QCOMPARE(ReadAll(target), targetBytes);
        InstanceLock second({dir.path()});
        QVERIFY(!second.Acquire());
    }

    // Every name of a folder unusable, or the folder itself: the lock goes to the next folder.
    // Only when no private place is left at all does a start go on without it.
    void lockMovesToTheNextFolder() {
        QTemporaryDir blocked;
        QTemporaryDir next;
        for (int k = 0; k < 4; ++k) QVERIFY(QDir().mkdir(blocked.filePath(LockName(k))));
        const QString openFolder = next.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(openFolder));
        QVERIFY(QFile::setPermissions(openFolder, QFileDevice::Permissions(0x7777)));
        const QStringList folders{QStringLiteral("/proc/no-such-folder"), openFolder, blocked.path(),
                                  next.path()};
        InstanceLock lock(folders);
        QVERIFY(lock.Acquire());
        QCOMPARE(lock.Path(), next.filePath(LockName()));
        QVERIFY(!InstanceLock(folders).Acquire());
        InstanceLock nowhere({QStringLiteral("/proc/no-such-folder"), openFolder});
        QVERIFY(nowhere.Acquire());
        QVERIFY(!nowhere.Held());
    }

    // This process becomes a second instance for the rest of its run.
    void refusedStartRunsNothingWhileTheMessageWaits() {
        QTemporaryDir dir;
        InstanceLock running({dir.path()});
        QVERIFY(running.Acquire());
        DecideSingleInstance({dir.path()});
        QVERIFY(AnotherInstanceRunning());
        QStringList messages;
        // The box is modal: events go on while it waits for its OK, longer than the splash lasts.
        Seams().message = [&messages](QWidget*, const QString& text) {
            messages << text;
            QTest::qWait(3500);
        };
        bool opened = false;
        QPointer<TimerForm> splash = new TimerForm([&opened]() -> RuneMain* {
            opened = true;
            return nullptr;
        });
        splash->Form_Load();
        QCOMPARE(messages, QStringList{QString::fromLatin1(AlreadyRunning)});
        QVERIFY(splash->Refused());
        QVERIFY(!splash->isVisible());
        QVERIFY(!splash->Timer1->isActive());
        QVERIFY(!splash->Timer2->isActive());
        QVERIFY(splash->Label5->text().isEmpty());
        QVERIFY(!opened);
        QVERIFY(RuneNames[0].isEmpty()); // the tables were never loaded
        delete splash;
        ResetSeams();
    }

    // Without a runtime folder fit for it, the lock goes to a folder of the program's under
    // the user's cache folder, never to the shared temporary folder's planted names.
    void lockStaysWhereOnlyTheUserWrites() {
        if (::geteuid() != 0) QSKIP("making folders of another user's needs root");
        QTemporaryDir home;
        // A runtime folder that anyone may write to, and the toolkit's own fallback under the
        // temporary folder taken by another user: no runtime folder is fit for the lock.
        const QString openRuntime = home.filePath(QStringLiteral("runtime"));
        const QString temp = home.filePath(QStringLiteral("tmp"));
        const QString planted = temp + QStringLiteral("/runtime-root");
        QVERIFY(QDir().mkpath(openRuntime) && QDir().mkpath(planted));
        QVERIFY(QFile::setPermissions(openRuntime, QFileDevice::Permissions(0x7777)));
        for (const QString& folder : {openRuntime, planted})
            QVERIFY(::chown(QFile::encodeName(folder).constData(), Nobody, Nobody) == 0);
        const QByteArray saved[] = {qgetenv("XDG_RUNTIME_DIR"), qgetenv("XDG_CACHE_HOME"), qgetenv("TMPDIR")};
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(openRuntime));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
        qputenv("TMPDIR", QFile::encodeName(temp));
        const QStringList folders = InstanceLockFolders();
        qputenv("XDG_RUNTIME_DIR", saved[0]);
        qputenv("XDG_CACHE_HOME", saved[1]);
        qputenv("TMPDIR", saved[2]);
        InstanceLock lock(folders);
        QVERIFY(lock.Acquire());
        QCOMPARE(QFileInfo(lock.Path()).path(), home.filePath(QStringLiteral("cache/tessivar")));
        QVERIFY(IsPrivateFolder(QFileInfo(lock.Path()).path()));
        // A folder of another user's is not private: the lock moves on from it too.
        const QString cache = home.filePath(QStringLiteral("cache/tessivar"));
        QVERIFY(::chown(QFile::encodeName(cache).constData(), Nobody, Nobody) == 0);
        QVERIFY(!IsPrivateFolder(cache));
        InstanceLock next(folders);
        QVERIFY(next.Acquire());
        QCOMPARE(QFileInfo(next.Path()).path(), home.filePath(QStringLiteral("cache/tessivar-1")));
    }

    // The built program over each planted lock name: it starts and holds a lock, a second
    // start is refused while it runs, and after kill -9 of the first a new start holds the
    // lock again. What was planted and passed over stays as it was.
    void startsOverAPlantedLock_data() { AddPlantedKinds(); }
    void startsOverAPlantedLock() {
        QFETCH(QString, kind);
        const Planted what = Plant(kind, lockPath(), outside_.path());
        if (what == Planted::NeedsRoot) QSKIP("making a file of another user's needs root");
        QVERIFY(what != Planted::Failed);
        const bool takenOver = what == Planted::TakenOver;
        const QString before = Node(lockPath());
        const QString target = QFileInfo(lockPath()).symLinkTarget();
        const QByteArray targetBytes = target.isEmpty() ? QByteArray() : ReadAll(target);
        const QString held = lockPath(takenOver ? 0 : 1);

        QProcess* first = startFirst();
        QVERIFY2(first, first ? "" : "the first start holds no lock");
        QCOMPARE(heldBy(first->processId()), held);
        QTest::qWait(300);
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(!first->readAllStandardError().contains(AlreadyRunning));
        checkSecondRefused(first, held);
        if (!takenOver) QCOMPARE(Node(lockPath()), before);
        if (!target.isEmpty()) QCOMPARE(ReadAll(target), targetBytes);

        first->kill(); // SIGKILL: dies without a word, its lock file left behind
        QVERIFY(first->waitForFinished(5000));
        QVERIFY(QFileInfo::exists(held));
        QProcess* next = startFirst();
        QVERIFY2(next, "no start after the first was killed holds the lock");
        QCOMPARE(heldBy(next->processId()), held);
        QTest::qWait(300);
        QCOMPARE(next->state(), QProcess::Running);
        QVERIFY(!next->readAllStandardError().contains(AlreadyRunning));
        checkSecondRefused(next, held);
    }

    // A start that passed over an unusable name holds a later one; once the user takes the
    // unusable thing away, the next start takes the first name, and must still see the
    // instance that runs and be refused.
    // clang-format off
    void passedOverNameFreedWhileRunning_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << QStringLiteral("a pipe");
        QTest::newRow("a folder") << QStringLiteral("a folder");
    }
    // clang-format on
    void passedOverNameFreedWhileRunning() {
        QFETCH(QString, kind);
        QCOMPARE(Plant(kind, lockPath(), outside_.path()), Planted::PassedOver);
        QProcess* first = startFirst();
        QVERIFY2(first, "the first start holds no lock");
        QCOMPARE(heldBy(first->processId()), lockPath(1));
        QVERIFY(QFileInfo(lockPath()).isDir() ? QDir().rmdir(lockPath()) : QFile::remove(lockPath()));
        checkSecondRefused(first, lockPath(1));
    }

    // clang-format off
    void secondStartIsRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("empty command line") << QStringList() << AlreadyRunning;
        QTest::newRow("with a spread file") << QStringList{QStringLiteral("/no/such/My Spread.spd")}
                                            << (AlreadyRunning + "\r\n" + LoadFromMenu);
    }
    // clang-format on

    void secondStartIsRefused() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        // A store that is there already must come out of the second start unchanged.
        QDir().mkpath(QFileInfo(storePath()).path());
        QVERIFY(WriteBytes(storePath(), "[Settings]\nWindow%20State=0\n"));
        const QDateTime storeTime = QFileInfo(storePath()).lastModified();
        QProcess* first = startFirst();
        QVERIFY(first);
        const QString held = heldBy(first->processId());
        QElapsedTimer clock;
        clock.start();
        QProcess* second = start(args);
        QVERIFY(second);
        QVERIFY(second->waitForFinished(10000));
        // It ended before any splash could open a main window, with just the message.
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        const QByteArray err = second->readAllStandardError();
        QVERIFY2(err.contains(message + "\n"), err.constData());
        QCOMPARE(err.count(AlreadyRunning), 1);
        if (args.isEmpty()) QVERIFY(!err.contains(LoadFromMenu));
        // The running instance is unaffected and still holds its lock; the store is untouched.
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(heldBy(first->processId()), held);
        QCOMPARE(ReadAll(storePath()), QByteArray("[Settings]\nWindow%20State=0\n"));
        QCOMPARE(QFileInfo(storePath()).lastModified(), storeTime);
    }

    void secondStartDoesNotMakeAStore() {
        QProcess* first = startFirst();
        QVERIFY(first);
        QProcess* second = start({QStringLiteral("x.spd")});
        QVERIFY(second);
        QVERIFY(second->waitForFinished(10000));
        QVERIFY(second->readAllStandardError().contains(AlreadyRunning));
        QVERIFY(!QFileInfo::exists(storePath()));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
