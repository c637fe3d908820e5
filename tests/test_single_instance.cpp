// Only one instance runs: the lock on its own, and the built program started twice.
#include "casting/runemain.h"
#include "casting/timerform.h"
#include "casting/uiseams.h"
#include "catalogue/runetables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessivar;

namespace {

const QByteArray AlreadyRunning = "Tessivar is already running.";
const QByteArray LoadFromMenu = "Please load your Rune Spreads from the menu.";

// The pid written in a lock file, or 0.
qint64 LockHolder(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readLine().trimmed().toLongLong();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_; // shared by the instances, as the user's runtime folder
    QTemporaryDir config_;  // the settings store of the runs
    std::vector<std::unique_ptr<QProcess>> running_;

    QString lockPath() const { return runtime_.filePath(QStringLiteral("tessivar-%1.lock").arg(::getuid())); }
    QString storePath() const { return config_.filePath(QStringLiteral("Tessivar/Tessivar 6.0.conf")); }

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

    // Starts an instance and waits until it holds the lock.
    QProcess* startFirst() {
        QProcess* first = start();
        if (!first) return nullptr;
        QElapsedTimer clock;
        clock.start();
        while (LockHolder(lockPath()) != first->processId() && clock.elapsed() < 10000) QTest::qWait(20);
        return LockHolder(lockPath()) == first->processId() ? first : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(runtime_.isValid());
        QVERIFY(config_.isValid());
        QVERIFY(QFileInfo::exists(QStringLiteral(TESSIVAR_BINARY)));
    }

    void cleanup() {
        for (auto& p : running_) {
            p->kill();
            p->waitForFinished(5000);
        }
        running_.clear();
        QFile::remove(lockPath());
        QFile::remove(storePath());
    }

    // The lock by itself, within this process.
    void liveHolderKeepsTheLock() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.lock"));
        InstanceLock first(path);
        QVERIFY(first.Acquire());
        QVERIFY(first.Held());
        // However old the lock file is, a live holder keeps it.
        QFile lockFile(path);
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                                     QFileDevice::FileModificationTime));
        lockFile.close();
        InstanceLock second(path);
        QVERIFY(!second.Acquire());
        QVERIFY(!second.Held());
        QVERIFY(first.Held());
    }

    // This process becomes a second instance for the rest of its run.
    void refusedStartRunsNothingWhileTheMessageWaits() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("running.lock"));
        InstanceLock running(path);
        QVERIFY(running.Acquire());
        DecideSingleInstance(path);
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

    void unusableFolderDoesNotRefuse() {
        InstanceLock lock(QStringLiteral("/proc/no-such-folder/tessivar.lock"));
        QVERIFY(lock.Acquire());
        QVERIFY(!lock.Held());
    }

    // Without a runtime folder fit for it, the lock goes to a folder of the program's under
    // the user's cache folder, never to a fixed name in the shared temporary folder.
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
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        const QByteArray saved[] = {qgetenv("XDG_RUNTIME_DIR"), qgetenv("XDG_CACHE_HOME"), qgetenv("TMPDIR")};
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(openRuntime));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
        qputenv("TMPDIR", QFile::encodeName(temp));
        const QString path = InstanceLockPath();
        const QString tempPath = QDir::tempPath();
        qputenv("XDG_RUNTIME_DIR", saved[0]);
        qputenv("XDG_CACHE_HOME", saved[1]);
        qputenv("TMPDIR", saved[2]);
        QVERIFY(!path.startsWith(tempPath));
        QCOMPARE(QFileInfo(path).path(), home.filePath(QStringLiteral("cache/tessivar")));
        QVERIFY(IsPrivateFolder(QFileInfo(path).path()));
        InstanceLock lock(path);
        QVERIFY(lock.Acquire());
        QVERIFY(lock.Held());
    }

    // A lock file that another user made, naming a live process, keeps nobody out.
    void plantedLockOfAnotherUserIsIgnored() {
        if (::geteuid() != 0) QSKIP("making a file of another user's needs root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tessivar-0.lock"));
        {
            QFile planted(path);
            QVERIFY(planted.open(QIODevice::WriteOnly));
            // The format of a lock file, naming this very process, which is alive.
            planted.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                          QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n" +
                          QSysInfo::machineHostName().toUtf8() + "\n");
        }
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        InstanceLock lock(path);
        QVERIFY(lock.Acquire());
        // A folder of another user's is not private either.
        QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534) == 0);
        QVERIFY(!IsPrivateFolder(dir.path()));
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
        {
            QFile store(storePath());
            QVERIFY(store.open(QIODevice::WriteOnly));
            store.write("[Settings]\nWindow%20State=0\n");
        }
        const QDateTime storeTime = QFileInfo(storePath()).lastModified();
        QProcess* first = startFirst();
        QVERIFY(first);
        // An old lock file of a live holder still counts.
        {
            QFile lockFile(lockPath());
            QVERIFY(lockFile.open(QIODevice::ReadWrite));
            QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                                         QFileDevice::FileModificationTime));
        }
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
        QCOMPARE(LockHolder(lockPath()), first->processId());
        QFile store(storePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), QByteArray("[Settings]\nWindow%20State=0\n"));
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

    void crashedInstanceIsTakenOver() {
        QProcess* first = startFirst();
        QVERIFY(first);
        first->kill(); // dies without removing its lock
        QVERIFY(first->waitForFinished(5000));
        QVERIFY(QFileInfo::exists(lockPath()));
        QProcess* next = startFirst();
        QVERIFY(next);
        QTest::qWait(300);
        QCOMPARE(next->state(), QProcess::Running);
        QVERIFY(!next->readAllStandardError().contains(AlreadyRunning));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
