// The real program on a real X server against a damaged settings store and files that are
// not what they seem: nothing that a setting or a spread file holds may end the program or
// stop it answering.
#include "casting/runemain.h"
#include "records/spreadfile.h"
#include "test_helpers.h"
#include "x11_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// A spread whose description is one line without a place to break, as long as makes the
// file exactly as large as the reader takes.
QByteArray FullBoundSpread(const QString& name, const QString& unit) {
    SpreadFile file;
    file.spreadName = name;
    file.runes = {1, 2, 3, 4, 5, 6};
    const qsizetype room = MaxSpreadFileSize - SpreadFileBytes(file).size();
    file.description = unit.repeated(room / unit.toUtf8().size());
    file.description += QString(room - file.description.toUtf8().size(), QLatin1Char('x'));
    return SpreadFileBytes(file);
}

// What a name is, as lstat sees it: its kind, its inode and the device it stands for.
struct Node {
    mode_t mode = 0;
    ino_t inode = 0;
    dev_t device = 0;
    bool operator==(const Node&) const = default;
};
Node NodeOf(const QString& path) {
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_mode, st.st_ino, st.st_rdev};
}

// A home of the program's own on the test's X server, and the program started there.
struct Desk {
    explicit Desk(const X11Session& server) : x11(server) {}
    const X11Session& x11;
    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess program;

    bool prepare() {
        if (x11.display().isEmpty() || !home.isValid()) return false;
        env = x11.environment(home.path());
        return true;
    }
    bool start(const QStringList& args, QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels) {
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(channels);
        program.start(QStringLiteral(TESSIVAR_BINARY), args);
        return program.waitForStarted(5000);
    }
    // Waits for the window of that title, gives it the keyboard and presses the keys; false
    // when no such window came.
    bool keys(const QString& title, const QStringList& keys, int timeoutMs = 20000) {
        const QString window = x11.waitForWindow(title, timeoutMs);
        if (window.isEmpty()) return false;
        x11.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        for (const QString& key : keys) x11.run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        return true;
    }
    void type(const QString& text) {
        x11.run(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), text});
    }
    ~Desk() {
        program.kill();
        program.waitForFinished(5000);
    }
};

} // namespace

class TestHostileX11 : public QObject {
    Q_OBJECT
    X11Session x11_; // one server for every test, each program with a home of its own

private slots:
    void initTestCase() { QVERIFY2(x11_.start(), "Xvfb could not be started"); }

    // One unbroken line of the reader's full bound, from the command line and then through
    // File > Load Spread and the real Open dialog: each time the window shows the spread and
    // answers the keyboard (Spread > Odins Rune renames it) within moments of the file being
    // chosen, the splash's three seconds aside.
    void oneUnbrokenLineOfTheFullBound() {
        Desk desk(x11_);
        QVERIFY(desk.prepare());
        const QString first = desk.home.filePath(QStringLiteral("letters.spd"));
        const QString second = desk.home.filePath(QStringLiteral("scripts.spd"));
        QVERIFY(WriteBytes(first, FullBoundSpread(QStringLiteral("Runic Cross"), QStringLiteral("x"))));
        QVERIFY(WriteBytes(
            second, FullBoundSpread(QStringLiteral("Three Rune Spread"), QStringLiteral("x\u05d0\u0628"))));
        QCOMPARE(QFileInfo(second).size(), MaxSpreadFileSize);
        QElapsedTimer clock;
        // From the file chosen to the window answering with the spread shown.
        const auto answers = [&](const QString& shown, qint64 withinMs) {
            if (!desk.keys(shown, {QStringLiteral("alt+s"), QStringLiteral("o")}) ||
                desk.x11.waitForWindow(QStringLiteral("Odins Rune"), 20000).isEmpty())
                return QStringLiteral("the window showing %1 did not answer").arg(shown);
            qInfo("%s answered after %lld ms", qPrintable(shown), clock.elapsed());
            return clock.elapsed() < withinMs ? QString()
                                              : QStringLiteral("answered after %1 ms").arg(clock.elapsed());
        };
        clock.start();
        QVERIFY(desk.start({first}));
        QString fault = answers(QStringLiteral("Runic Cross"), 3000 + 2000);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(desk.keys(QStringLiteral("Odins Rune"), {QStringLiteral("alt+f"), QStringLiteral("l")}));
        QVERIFY2(desk.keys(QStringLiteral("Choose Rune Spread"), {}, 10000),
                 "the Open dialog did not appear");
        desk.type(second);
        clock.start();
        desk.keys(QStringLiteral("Choose Rune Spread"), {QStringLiteral("Return")});
        fault = answers(QStringLiteral("Three Rune Spread"), 2000);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(desk.program.state(), QProcess::Running);
    }

    // Save Spread onto a pipe through the real save dialog and the real Save dialog: the
    // save is refused with the usual message, and the pipe stays a pipe.
    void saveOntoAPipe() {
        Desk desk(x11_);
        QVERIFY(desk.prepare());
        const QString pipe = desk.home.filePath(QStringLiteral("reading.spd"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const Node before = NodeOf(pipe);
        desk.env.insert(QStringLiteral("TESSIVAR_MESSAGES_TO_STDERR"), QStringLiteral("1"));
        QVERIFY(desk.start({}, QProcess::SeparateChannels));
        // Cast, File > Save Spread, Esc (Cancel, which saves without details), then the name.
        QVERIFY(desk.keys(QStringLiteral("Odins Rune"),
                          {QStringLiteral("space"), QStringLiteral("alt+f"), QStringLiteral("s")}));
        QVERIFY(desk.keys(QStringLiteral("Rune Spread description"), {QStringLiteral("Escape")}));
        QVERIFY(desk.keys(QStringLiteral("Save Rune Spread"), {}));
        desk.type(pipe);
        desk.keys(QStringLiteral("Save Rune Spread"), {QStringLiteral("Return")});
        QByteArray err;
        QElapsedTimer clock;
        clock.start();
        while (!err.contains("could not be saved") && clock.elapsed() < 15000) {
            desk.program.waitForReadyRead(200);
            err += desk.program.readAllStandardError();
        }
        QVERIFY2(err.contains(
                     QStringLiteral("The Rune Spread could not be saved as \"%1\".\r\n").arg(pipe).toUtf8()),
                 err.constData());
        QVERIFY(S_ISFIFO(NodeOf(pipe).mode));
        QVERIFY(NodeOf(pipe) == before);
        QCOMPARE(desk.program.state(), QProcess::Running);
    }

    // A settings file that is not a plain file reads as a damaged one: the program starts on
    // the defaults, and File > Exit, which stores the window's place, ends it at once and
    // leaves the file as it was. A pipe at the name of the toolkit's write lock beside a good
    // file: its values are read, and the exit does not wait on the lock.
    // clang-format off
    void settingsFileThatIsNotAPlainFile_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("title");
        QTest::newRow("a pipe") << "pipe" << "Odins Rune";
        QTest::newRow("a device") << "device" << "Odins Rune";
        QTest::newRow("a pipe as the write lock") << "lock" << "Runic Cross";
    }
    // clang-format on
    void settingsFileThatIsNotAPlainFile() {
        QFETCH(QString, planted);
        QFETCH(QString, title);
        Desk desk(x11_);
        QVERIFY(desk.prepare());
        const QString store =
            desk.env.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Tessivar/Tessivar 6.0.conf");
        QVERIFY(QDir().mkpath(QFileInfo(store).path()));
        const QByteArray good = "[Settings]\nDefault%20Spread=Runic Cross\nWindow%20State=0\n";
        QString node = store;
        if (planted == QLatin1String("pipe")) {
            QCOMPARE(mkfifo(QFile::encodeName(store).constData(), 0600), 0);
        } else if (planted == QLatin1String("device")) {
            // The null device under a name of our own, as only root may make one.
            if (geteuid() != 0) QSKIP("making a device node needs root");
            QCOMPARE(mknod(QFile::encodeName(store).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else {
            QVERIFY(WriteBytes(store, good));
            node = store + QStringLiteral(".lock");
            QCOMPARE(mkfifo(QFile::encodeName(node).constData(), 0600), 0);
        }
        const Node before = NodeOf(node);
        QVERIFY(desk.start({}));
        QVERIFY2(desk.keys(title, {QStringLiteral("alt+f"), QStringLiteral("x")}, 15000),
                 "the main window did not open on the defaults");
        QVERIFY2(desk.program.waitForFinished(5000), "File > Exit did not end the program");
        QCOMPARE(desk.program.exitStatus(), QProcess::NormalExit);
        QVERIFY(NodeOf(node) == before);
        if (planted == QLatin1String("lock")) QCOMPARE(ReadAll(store), good);
    }

    // A stored "Default Spread" of 17 MB becomes the caption at every start. The window
    // system's title is only its first part: a title that large breaks the X connection.
    void hugeDefaultSpreadKeepsTheProgramRunning() {
        Desk desk(x11_);
        QVERIFY(desk.prepare());
        const QString name = QStringLiteral("Huge") + QString(17 * 1024 * 1024, QLatin1Char('x'));
        {
            QSettings store(desk.home.filePath(QStringLiteral("config/Tessivar/Tessivar 6.0.conf")),
                            QSettings::IniFormat);
            store.setValue(QStringLiteral("Settings/Default Spread"), name);
            store.setValue(QStringLiteral("Settings/Window State"), QStringLiteral("0"));
            store.sync();
            QCOMPARE(store.status(), QSettings::NoError);
        }
        QVERIFY(desk.start({}, QProcess::ForwardedErrorChannel));
        // The main window opens three seconds after the start, with the caption as its title.
        const QString window = desk.x11.waitForWindow(QStringLiteral("Hugexxxx.*"), 15000);
        QVERIFY2(!window.isEmpty(), "the main window did not open");
        QTest::qWait(1500);
        QCOMPARE(desk.program.state(), QProcess::Running);
        const QString title =
            desk.x11.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
        QCOMPARE(title.size(), TitleLimit + 1);
        QVERIFY(title.startsWith(name.left(TitleLimit)));
    }
};

QTEST_GUILESS_MAIN(TestHostileX11)
#include "test_hostile_x11.moc"
