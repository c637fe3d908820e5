// The per-user settings store: string values by key, numbers as decimal text.
#include "preferences/settingsstore.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tessivar;

namespace {
const QString Absent = QStringLiteral("<absent>");

QString StoreFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessivar/Tessivar 6.0.conf");
}
} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    // A pipe left by an earlier run that failed is no store to start from.
    void initTestCase() {
        if (QFileInfo::exists(StoreFile()) && !QFileInfo(StoreFile()).isFile()) QFile::remove(StoreFile());
    }

    // Qt Test also calls this before each data row. The store is a file that outlives the process,
    // so without it emptyStoreGivesDefaults could meet values from an earlier run.
    void init() { SettingsStore::DeleteSection(); }

    void emptyStoreGivesDefaults() {
        for (const QString& key : SettingsStore::AllKeys) QCOMPARE(SettingsStore::Read(key, Absent), Absent);
        QCOMPARE(SettingsStore::ReadNumber(SettingsStore::KeyWindowWidth, 9420), 9420.0);
        QCOMPARE(SettingsStore::ReadInt16(SettingsStore::KeyRuneStyle, 0), std::int16_t(0));
    }

    void writeReplacesAndReadsBack() {
        SettingsStore::Write(SettingsStore::KeyDefaultSpread, QStringLiteral("Three Rune Spread"));
        SettingsStore::Write(SettingsStore::KeyDefaultSpread, QStringLiteral("Runic Cross"));
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyDefaultSpread, Absent), QStringLiteral("Runic Cross"));
        // Blanks inside keys and values are kept as they are.
        SettingsStore::Write(SettingsStore::KeyDefaultSaveDirectory, QStringLiteral("/home/a b/My Spreads "));
        // The value ends in a blank, so a store that trimmed its text would fail here.
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyDefaultSaveDirectory, Absent),
                 QStringLiteral("/home/a b/My Spreads "));
    }

    void keptUnderApplicationAndSection() {
        SettingsStore::Write(SettingsStore::KeyRuneStyle, QStringLiteral("3"));
        const QString file = StoreFile();
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("[Settings]"));
        QVERIFY(text.contains("Rune%20Style=3"));
    }

    void deleteSectionRemovesEveryKey() {
        for (const QString& key : SettingsStore::AllKeys) SettingsStore::Write(key, QStringLiteral("1"));
        SettingsStore::DeleteSection();
        for (const QString& key : SettingsStore::AllKeys) QCOMPARE(SettingsStore::Read(key, Absent), Absent);
        // Once more on the empty store: nothing to remove, nothing goes wrong.
        SettingsStore::DeleteSection();
        SettingsStore::Write(SettingsStore::KeyWindowWidth, QStringLiteral("9420"));
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyWindowWidth, Absent), QStringLiteral("9420"));
    }

    // clang-format off
    void numbersRoundTrip_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 9420.0 << "9420";
        QTest::newRow("centred half") << 1882.5 << "1882.5";
        QTest::newRow("negative") << -15.0 << "-15";
        QTest::newRow("zero") << 0.0 << "0";
    }
    // clang-format on
    void numbersRoundTrip() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SettingsStore::FromNumber(value), text);
        SettingsStore::Write(SettingsStore::KeyWindowTop, SettingsStore::FromNumber(value));
        // The default 777 is no row's value, so a read that fell back to it would be noticed.
        QCOMPARE(SettingsStore::ReadNumber(SettingsStore::KeyWindowTop, 777), value);
    }

    // clang-format off
    void notANumberReadsAsDefault_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("style");
        QTest::newRow("word") << "wide" << 9420.0 << 0;
        QTest::newRow("empty") << "" << 9420.0 << 0;
        QTest::newRow("trailing letters") << "12abc" << 9420.0 << 0;
        QTest::newRow("blanks around") << " 7 " << 7.0 << 7;
        // 70000 is a valid number but lies above 32767, so ReadNumber returns it while ReadInt16
        // gives its default 0 instead of a wrapped value.
        QTest::newRow("too big for a style") << "70000" << 70000.0 << 0;
    }
    // clang-format on
    void notANumberReadsAsDefault() {
        QFETCH(QString, stored);
        QFETCH(double, number);
        QFETCH(int, style);
        SettingsStore::Write(SettingsStore::KeyWindowWidth, stored);
        SettingsStore::Write(SettingsStore::KeyRuneStyle, stored);
        QCOMPARE(SettingsStore::ReadNumber(SettingsStore::KeyWindowWidth, 9420), number);
        QCOMPARE(int(SettingsStore::ReadInt16(SettingsStore::KeyRuneStyle, 0)), style);
    }

    // A style index outside the ten styles is damage and reads as style 0.
    // clang-format off
    void styleIndexOutsideTheStyles_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("style");
        QTest::newRow("first") << "0" << 0;
        QTest::newRow("last") << "9" << 9;
        // 10 fits in 16 bits and parses well, so only a range check of 0 to 9 can turn it into 0.
        QTest::newRow("one past the last") << "10" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("far out") << "57" << 0;
        QTest::newRow("no number") << "granite" << 0;
    }
    // clang-format on
    void styleIndexOutsideTheStyles() {
        QFETCH(QString, stored);
        QFETCH(int, style);
        SettingsStore::Write(SettingsStore::KeyRuneStyle, stored);
        QCOMPARE(int(SettingsStore::ReadStyleIndex()), style);
    }

    // The file turned into a pipe while the program runs: neither a read nor a write waits
    // for a writer at the pipe's other end, the pipe stays, and what the run wrote reads back
    // for the rest of the run. Last of all, since the store then keeps to itself for good.
    void aPipeInPlaceOfTheFile() {
        SettingsStore::Write(SettingsStore::KeyDefaultSpread, QStringLiteral("Runic Cross"));
        const QByteArray pipe = QFile::encodeName(StoreFile());
        QVERIFY(QFile::remove(StoreFile()));
        QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
        struct stat before {};
        QCOMPARE(lstat(pipe.constData(), &before), 0);
        std::atomic<bool> done{false};
        QString spread;
        QString state;
        std::thread store([&] {
            spread = SettingsStore::Read(SettingsStore::KeyDefaultSpread, Absent);
            SettingsStore::Write(SettingsStore::KeyWindowState, QStringLiteral("0"));
            state = SettingsStore::Read(SettingsStore::KeyWindowState, Absent);
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 3000) QThread::msleep(10);
        const bool blocked = !done;
        // A store that waits on the pipe is let go: a writer that opens and closes it ends
        // the read.
        while (!done) {
            const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            QThread::msleep(10);
        }
        store.join();
        struct stat after {};
        const bool kept =
            lstat(pipe.constData(), &after) == 0 && S_ISFIFO(after.st_mode) && after.st_ino == before.st_ino;
        QFile::remove(StoreFile());
        QVERIFY2(!blocked, "the store waited on the pipe");
        QVERIFY2(kept, "the pipe was replaced");
        QCOMPARE(spread, QStringLiteral("Runic Cross"));
        QCOMPARE(state, QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
