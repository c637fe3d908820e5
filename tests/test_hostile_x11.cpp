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

} // namespace

class TestHostileX11 : public QObject {
    Q_OBJECT
private slots:
    // One unbroken line of the reader's full bound, from the command line and then through
    // File > Load Spread and the real Open dialog: each time the program still answers the
    // keyboard at once, Spread > Odins Rune renaming the window.
    void oneUnbrokenLineOfTheFullBound() {
        X11Session x11;
        QVERIFY2(x11.start(), "Xvfb could not be started");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString first = home.filePath(QStringLiteral("letters.spd"));
        const QString second = home.filePath(QStringLiteral("scripts.spd"));
        QVERIFY(WriteBytes(first, FullBoundSpread(QStringLiteral("Runic Cross"), QStringLiteral("x"))));
        QVERIFY(WriteBytes(
            second, FullBoundSpread(QStringLiteral("Three Rune Spread"), QStringLiteral("x\u05d0\u0628"))));
        QCOMPARE(QFileInfo(second).size(), MaxSpreadFileSize);
        QProcess program;
        program.setProcessEnvironment(x11.environment(home.path()));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(TESSIVAR_BINARY), {first});
        QVERIFY(program.waitForStarted(5000));
        const auto keys = [&x11](const QStringList& sequence) {
            for (const QString& key : sequence)
                x11.run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        };
        // From the window showing the spread to the window answering the keys.
        const auto answers = [&](const QString& shown) {
            const QString window = x11.waitForWindow(shown, 20000);
            if (window.isEmpty()) return QStringLiteral("no window named %1").arg(shown);
            QElapsedTimer clock;
            clock.start();
            x11.run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            keys({QStringLiteral("alt+s"), QStringLiteral("o")});
            if (x11.waitForWindow(QStringLiteral("Odins Rune"), 20000).isEmpty())
                return QStringLiteral("the window no longer answers");
            qInfo("%s answered after %lld ms", qPrintable(shown), clock.elapsed());
            return clock.elapsed() < 2000 ? QString()
                                          : QStringLiteral("answered after %1 ms").arg(clock.elapsed());
        };
        QString fault = answers(QStringLiteral("Runic Cross"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        keys({QStringLiteral("alt+f"), QStringLiteral("l")});
        const QString open = x11.waitForWindow(QStringLiteral("Choose Rune Spread"), 10000);
        QVERIFY2(!open.isEmpty(), "the Open dialog did not appear");
        x11.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), open});
        x11.run(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), second});
        keys({QStringLiteral("Return")});
        fault = answers(QStringLiteral("Three Rune Spread"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(5000);
    }

    // Save Spread onto a pipe through the real save dialog and the real Save dialog: the
    // save is refused with the usual message, and the pipe stays a pipe.
    void saveOntoAPipe() {
        X11Session x11;
        QVERIFY2(x11.start(), "Xvfb could not be started");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString pipe = home.filePath(QStringLiteral("reading.spd"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        struct stat before {};
        QCOMPARE(lstat(QFile::encodeName(pipe).constData(), &before), 0);
        QProcessEnvironment env = x11.environment(home.path());
        env.insert(QStringLiteral("TESSIVAR_MESSAGES_TO_STDERR"), QStringLiteral("1"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TESSIVAR_BINARY), {});
        QVERIFY(program.waitForStarted(5000));
        const auto focusAndKeys = [&x11](const QString& title, const QStringList& keys) {
            const QString window = x11.waitForWindow(title, 20000);
            if (window.isEmpty()) return false;
            x11.run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            for (const QString& key : keys) x11.run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
            return true;
        };
        // Cast, File > Save Spread, Esc (Cancel, which saves without details), then the name.
        QVERIFY(focusAndKeys(QStringLiteral("Odins Rune"),
                             {QStringLiteral("space"), QStringLiteral("alt+f"), QStringLiteral("s")}));
        QVERIFY(focusAndKeys(QStringLiteral("Rune Spread description"), {QStringLiteral("Escape")}));
        QVERIFY(focusAndKeys(QStringLiteral("Save Rune Spread"), {}));
        x11.run(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), pipe});
        x11.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QByteArray err;
        QElapsedTimer clock;
        clock.start();
        while (!err.contains("could not be saved") && clock.elapsed() < 15000) {
            program.waitForReadyRead(200);
            err += program.readAllStandardError();
        }
        QVERIFY2(err.contains(
                     QStringLiteral("The Rune Spread could not be saved as \"%1\".\r\n").arg(pipe).toUtf8()),
                 err.constData());
        struct stat after {};
        QCOMPARE(lstat(QFile::encodeName(pipe).constData(), &after), 0);
        QVERIFY(S_ISFIFO(after.st_mode));
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(5000);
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
        X11Session x11;
        QVERIFY2(x11.start(), "Xvfb could not be started");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = x11.environment(home.path());
        const QString store =
            env.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Tessivar/Tessivar 6.0.conf");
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
        struct stat before {};
        QCOMPARE(lstat(QFile::encodeName(node).constData(), &before), 0);

        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(TESSIVAR_BINARY), {});
        QVERIFY(program.waitForStarted(5000));
        const QString window = x11.waitForWindow(title, 15000);
        QVERIFY2(!window.isEmpty(), "the main window did not open on the defaults");
        x11.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        for (const char* key : {"alt+f", "x"})
            x11.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(key)});
        const bool ended = program.waitForFinished(5000);
        if (!ended) program.kill();
        QVERIFY2(ended, "File > Exit did not end the program");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        struct stat after {};
        QCOMPARE(lstat(QFile::encodeName(node).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        if (planted == QLatin1String("lock")) QCOMPARE(ReadAll(store), good);
    }

    // A stored "Default Spread" of 17 MB becomes the caption at every start. The window
    // system's title is only its first part: a title that large breaks the X connection.
    void hugeDefaultSpreadKeepsTheProgramRunning() {
        X11Session x11;
        QVERIFY2(x11.start(), "Xvfb could not be started");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = x11.environment(home.path());
        const QString name = QStringLiteral("Huge") + QString(17 * 1024 * 1024, QLatin1Char('x'));
        {
            QSettings store(home.filePath(QStringLiteral("config/Tessivar/Tessivar 6.0.conf")),
                            QSettings::IniFormat);
            store.setValue(QStringLiteral("Settings/Default Spread"), name);
            store.setValue(QStringLiteral("Settings/Window State"), QStringLiteral("0"));
            store.sync();
            QCOMPARE(store.status(), QSettings::NoError);
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(TESSIVAR_BINARY), {});
        QVERIFY(program.waitForStarted(5000));
        // The main window opens three seconds after the start, with the caption as its title.
        const QString window = x11.waitForWindow(QStringLiteral("Hugexxxx.*"), 15000);
        QVERIFY2(!window.isEmpty(), "the main window did not open");
        QTest::qWait(1500);
        QCOMPARE(program.state(), QProcess::Running);
        const QString title = x11.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
        QCOMPARE(title.size(), TitleLimit + 1);
        QVERIFY(title.startsWith(name.left(TitleLimit)));
        program.kill();
        program.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestHostileX11)
#include "test_hostile_x11.moc"
