// Whatever a file, a folder or the settings store throws at the program, it starts on its
// rules and defaults, and a load or a save either works or says why, losing nothing.
#include "mainwindow_fixture.h"
#include "preferences/settingsstore.h"
#include "records/spreadfile.h"
#include "test_helpers.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// The same seed always yields the same bytes, so a failing load can be repeated. The array may
// start uninitialized because the loop writes every byte.
QByteArray Noise(int size, quint32 seed) {
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (auto& c : b) c = static_cast<char>(random.bounded(256));
    return b;
}

// True only for a program that started, ended by itself within 10 seconds and returned 0; a
// missing program, a crash or a timeout all count as failure.
bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A small file system of our own, for a disk that is full or read-only.
class TinyDisk {
public:
    bool mount(int kilobytes) {
        // Mounting needs root, so an ordinary user gets false here and the calling test skips
        // itself.
        if (geteuid() != 0 || !dir_.isValid()) return false;
        mounted_ = Run(
            "mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kilobytes), "tmpfs", dir_.path()});
        return mounted_;
    }
    // A remount keeps the contents, so files written beforehand can still be read.
    bool makeReadOnly() { return Run("mount", {"-o", "remount,ro", dir_.path()}); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // This body runs before dir_ is destroyed, so the disk is unmounted before QTemporaryDir
    // removes the folder it was mounted on.
    ~TinyDisk() {
        if (mounted_) Run("umount", {dir_.path()});
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// The six runes have the distinct values 1 to 6, one for each position of the Runic Cross, so a
// rune read back from a wrong place shows.
SpreadFile Reading(const QString& description) {
    SpreadFile f;
    f.spreadName = SpreadNames::RunicCross;
    f.runes = {1, 2, 3, 4, 5, 6};
    f.description = description;
    return f;
}

} // namespace

// Damaged input enters by three ways: the settings store read by Form_Load, files loaded through
// the main window by LoadOverCast, and direct calls of WriteSpreadFile and ReadSpreadFile on a
// small mounted disk. Each test starts with a new main window, while the temporary folder is
// shared by all of them.
class TestBadInput : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // Lives as long as the test object, so files stay from one data row to the next and the rows
    // need different file names.
    QTemporaryDir dir;

    // Casts a Runic Cross and loads `path` over it; returns whether the load succeeded.
    bool LoadOverCast(const QString& path) {
        RuneMain& w = *f.window;
        w.ChooseSpread(SpreadNames::RunicCross);
        w.Command1_Click();
        // A copy, not a reference, since the load works on the same state and the check needs the
        // runes from before it.
        const auto runes = w.State().runes;
        // Success is judged below by an empty message list, so anything reported up to the cast
        // must not count.
        f.messages.clear();
        f.fileAnswers = {path};
        w.mnuLoad_Click();
        if (f.messages.isEmpty()) return true;
        // A failure names the file and leaves the spread as it was.
        [&] {
            // The check macros leave the enclosing function with a plain return, which does not
            // fit a function returning bool; the void lambda gives them one they can leave.
            QCOMPARE(f.messages.size(), 1);
            QVERIFY(f.messages.first().contains(QFileInfo(path).fileName()));
            QCOMPARE(w.Caption(), SpreadNames::RunicCross);
            QCOMPARE(int(w.State().shown), 1);
            for (int p = 0; p < 6; ++p) QCOMPARE(w.State().runes[p], runes[p]);
            QVERIFY(RuneMain::Shown(MainControls(w).Image("imgRcPast")));
        }();
        return false;
    }

private slots:
    void init() { f.make(); }

    // clang-format off
    void garbageInTheSettingsStore_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("expectedWidth");
        QTest::addColumn<double>("expectedLeft");
        // An expectedLeft of -1 means that the left edge is not checked for the row. The width
        // falls back to 9420 in every row, whether the text is no number, too large or negative.
        QTest::newRow("not numbers") << "wide" << "" << "left" << "maximized" << 9420.0 << -1.0;
        QTest::newRow("huge numbers") << "1e12" << "99999999999" << "1e300" << "2" << 9420.0 << -1.0;
        QTest::newRow("negative") << "-5" << "-1e9" << "-1e9" << "0" << 9420.0 << 360.0;
    }
    // clang-format on
    void garbageInTheSettingsStore() {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, left);
        QFETCH(QString, state);
        QFETCH(double, expectedWidth);
        QFETCH(double, expectedLeft);
        // Starting from an empty section leaves only the values written below; any other setting
        // is absent.
        SettingsStore::DeleteSection();
        SettingsStore::Write(SettingsStore::KeyWindowWidth, width);
        SettingsStore::Write(SettingsStore::KeyWindowHeight, height);
        SettingsStore::Write(SettingsStore::KeyWindowLeft, left);
        SettingsStore::Write(SettingsStore::KeyWindowState, state);
        SettingsStore::Write(SettingsStore::KeyRuneStyle, "57");
        SettingsStore::Write(SettingsStore::KeyDefaultSpread, "A spread of my own");
        // Emptied so that the picture check further down shows that Form_Load filled it again, in
        // spite of the invalid style.
        Image1.clear();
        RuneMain& w = *f.window;
        w.Form_Load();
        QCOMPARE(w.Caption(), QStringLiteral("A spread of my own"));
        QVERIFY(!RuneMain::Shown(w.Item("mnuPositions")));
        // A style outside 0..9 is damage, and reads as the first style.
        QCOMPARE(int(StyleIndex), 0);
        QVERIFY(!Image1[0].isNull());
        // A stored state of 2 means maximized, so the window is brought to its normal state before
        // its size is measured.
        w.showNormal();
        QCOMPARE(w.Width(), expectedWidth);
        if (expectedLeft >= 0) QCOMPARE(w.Left(), expectedLeft);
        // The stored heights are empty, huge or negative, so only a sensible range is required, in
        // twips: at least 7035 and below 32767 pixels of 15 twips.
        QVERIFY(w.Height() >= 7035 && w.Height() < 32767 * 15);
        // A cast under the unknown caption lays out nothing and does not fail.
        w.Command1_Click();
        QCOMPARE(int(w.State().shown), 1);
        // Takes the garbage out of the store again so that later tests do not start from it.
        SettingsStore::DeleteSection();
    }

    // clang-format off
    void loads_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("several megabytes of noise") << "big";
        QTest::newRow("binary noise") << "noise";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("missing") << "missing";
        QTest::newRow("unreadable") << "unreadable";
    }
    // clang-format on
    void loads() {
        QFETCH(QString, kind);
        QString path = dir.filePath(kind + ".spd");
        // Six megabytes is well past the size bound tested in sizeBound, while the smaller noise
        // below is under it and reaches the parser.
        if (kind == "big") QVERIFY(WriteBytes(path, Noise(6 * 1024 * 1024, 7)));
        if (kind == "noise") QVERIFY(WriteBytes(path, Noise(3000, 11)));
        if (kind == "folder") QVERIFY(QDir().mkpath(path));
        // Opening a pipe for reading normally blocks until somebody opens it for writing, and
        // nobody does here; the load has to refuse it without waiting.
        if (kind == "pipe") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "unreadable") {
            // Permission bits do not stop root, so the file would load and the row would prove
            // nothing.
            if (geteuid() == 0) QSKIP("root reads every file");
            QVERIFY(WriteBytes(path, SpreadFileBytes(Reading("x"))));
            QFile::setPermissions(path, QFileDevice::WriteOwner);
        }
        QElapsedTimer clock;
        clock.start();
        const bool loaded = LoadOverCast(path);
        QVERIFY(clock.elapsed() < 10000);
        // These four can never be read as a file. For the two kinds of noise either outcome is
        // accepted, as long as a failure leaves the spread alone, which LoadOverCast checks.
        if (kind == "folder" || kind == "pipe" || kind == "missing" || kind == "unreadable") QVERIFY(!loaded);
        if (loaded) QCOMPARE(int(f.window->State().shown), 1);
    }

    // The largest file the program writes loads; one byte more is refused like any file that
    // cannot be read, and the spread on show stays.
    // clang-format off
    void sizeBound_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("at the bound") << MaxSpreadFileSize;
        QTest::newRow("one byte over") << MaxSpreadFileSize + 1;
    }
    // clang-format on
    void sizeBound() {
        QFETCH(qsizetype, size);
        SpreadFile file = Reading(QString());
        const QString line = QStringLiteral("A long line of a long reading, written again and again.\r\n");
        // What remains for the description once the rest of the file is counted, found by writing
        // the same reading with an empty one.
        const qsizetype room = size - SpreadFileBytes(file).size();
        // The + 1 rounds the number of copies up before the cut: with 57 characters to the line, a
        // room of 100 takes 2 copies, 114 characters, cut to 100.
        file.description = line.repeated(room / line.size() + 1).left(room);
        const QByteArray bytes = SpreadFileBytes(file);
        // Holds only while each character of the description takes one byte in the file; otherwise
        // the rows would miss the bound they are meant to hit.
        QCOMPARE(bytes.size(), size);
        const QString path = dir.filePath(QStringLiteral("large.spd"));
        QVERIFY(WriteBytes(path, bytes));
        const bool loaded = LoadOverCast(path);
        QCOMPARE(loaded, size <= MaxSpreadFileSize);
        if (loaded) {
            // The whole text is compared, so a load that silently cut a long description would
            // fail.
            QCOMPARE(MainControls(*f.window).txtSavedDescription()->text(), file.description);
            QCOMPARE(f.window->Caption(), SpreadNames::RunicCross);
        } else {
            QVERIFY2(f.messages.first().contains(QStringLiteral("larger than the 1 MB")),
                     qPrintable(f.messages.first()));
        }
    }

    void pathWithNonAsciiLetters() {
        // The star lies outside Latin-1, so a path squeezed through an 8-bit character set on the
        // way would no longer find the file.
        const QString path = dir.filePath(QStringLiteral("Rünen ✦ Lesung.spd"));
        SpreadFile file = Reading(QStringLiteral("Frage: Wohin führt der Weg?"));
        // WriteSpreadFile returns an empty string on success and the error text otherwise.
        QCOMPARE(WriteSpreadFile(path, file), QString());
        QVERIFY(LoadOverCast(path));
        QCOMPARE(MainControls(*f.window).txtSavedDescription()->text(), file.description);
        QCOMPARE(int(f.window->State().runes[5]), 6);
    }

    void fullDiskKeepsTheEarlierFile() {
        TinyDisk disk;
        if (!disk.mount(64)) QSKIP("needs root and tmpfs to make a full disk");
        const QString path = disk.path("reading.spd");
        const SpreadFile earlier = Reading("the earlier reading");
        QCOMPARE(WriteSpreadFile(path, earlier), QString());
        // Fill the disk, then save something larger over the earlier file.
        QFile filler(disk.path("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so a write alone can seem to succeed on a full disk; the flush
        // makes the failure show and ends the loop.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        const QString error = WriteSpreadFile(path, Reading(QString(20000, QLatin1Char('y'))));
        QVERIFY(!error.isEmpty());
        QVERIFY(error.contains("reading.spd"));
        // The failed save must not have truncated or replaced the file: it still parses and holds
        // the earlier text.
        const SpreadFileRead back = ReadSpreadFile(path);
        QVERIFY(back.ok);
        QCOMPARE(back.file.description, earlier.description);
    }

    void readOnlyDiskKeepsTheEarlierFile() {
        TinyDisk disk;
        if (!disk.mount(256)) QSKIP("needs root and tmpfs to make a read-only disk");
        const QString path = disk.path("reading.spd");
        // The file has to exist before the disk turns read-only, as nothing can be written
        // afterwards.
        QCOMPARE(WriteSpreadFile(path, Reading("kept")), QString());
        QVERIFY(disk.makeReadOnly());
        QVERIFY(!WriteSpreadFile(path, Reading("lost")).isEmpty());
        QCOMPARE(ReadSpreadFile(path).file.description, QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestBadInput)
#include "test_badinput.moc"
