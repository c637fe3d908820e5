// The help file: reading the compiled file through the help reader, its contents, and the
// viewer that shows it; readers that misbehave, and pages that point outside the file.
#include "mainwindow_fixture.h"
#include "preferences/chmfile.h"
#include "preferences/helpviewer.h"
#include "test_helpers.h"
#include "x11_session.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextObjectInterface>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tessivar;
using tessivar::testing::MainWindowFixture;
using tessivar::testing::X11Session;

namespace {

// Covers the help code from bytes to window: parsing a contents list, reading objects out of a
// compiled help file, decoding the stream those objects travel in, and driving the viewer with
// real clicks and key presses. Input files are found from this source file's own path, so the
// source tree has to be present when the tests run. The viewer is reached through one shared
// lookup, OpenHelpViewer, which gives null when none is open. That makes it state carried between
// tests, and cleanup() removes it after each test function or data row. Tests that show windows
// build their own main window through the fixture, whose recorded messages must stay empty where
// checked.
const QString SourceFolder = QFileInfo(QStringLiteral(__FILE__)).absolutePath();

// The help file of the source tree, beside this test's folder.
QString SourceHelpFile() { return QDir(SourceFolder).filePath(QStringLiteral("../data/Tessivar.chm")); }

// Damaged help files that once brought the program down, kept with the fuzzer's seeds.
QStringList DamagedHelpFiles() {
    // Sorting by name keeps the order of the data rows the same from run to run. A folder that
    // does not exist gives an empty list here, which damagedFileShowsNothing_data turns into a
    // failure.
    QDir dir(QDir(SourceFolder).filePath(QStringLiteral("../fuzz/helpfile")));
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.chm")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// Clicks a link of the page on show with the mouse, where it is drawn; false when the page
// shows no such link.
bool ClickLink(QTextBrowser* page, const QString& href) {
    // A link is found by its character format, fragment by fragment, and only the first fragment
    // with this exact href is tried. The comparison is with the href as written in the page, so a
    // relative link must be passed as relative.
    QTextDocument* doc = page->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor() || f.charFormat().anchorHref() != href) continue;
            QTextCursor c(doc);
            // The middle of the fragment is aimed at, away from its edges. In "Read this link
            // here." the link starts at 5 and has 9 characters, so the cursor goes to 5 + 4 = 9,
            // the space inside the link.
            c.setPosition(f.position() + f.length() / 2);
            page->setTextCursor(c);
            // Scrolling has to come before cursorRect, which answers in viewport coordinates: a
            // point taken earlier would be stale once the page had moved.
            page->ensureCursorVisible();
            // The cursor stands on the boundary before its character; one pixel to the right is
            // inside that character.
            const QPoint at = page->cursorRect(c).center() + QPoint(1, 0);
            // Confirms that the point really hits the link, so a layout surprise is reported as
            // false rather than as a click on plain text.
            if (page->anchorAt(at) != href) return false;
            QTest::mouseClick(page->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return true;
        }
    }
    return false;
}

// Waits until the help file asked for has been read, whatever came of it.
bool WaitUntilRead() {
    return QTest::qWaitFor([] { return !HelpFileBeingRead(); }, 15000);
}

// The viewer on show, opened as a user opens it, from Help > Contents, once the help reader
// has answered.
HelpViewer* OpenFromMenu(RuneMain& mw) {
    mw.Item(QStringLiteral("mnuContents"))->trigger();
    if (!WaitUntilRead()) return nullptr;
    HelpViewer* viewer = OpenHelpViewer();
    if (viewer && !QTest::qWaitForWindowActive(viewer)) return nullptr;
    return viewer;
}

// A help file read through a reader program, waited for; nothing when the reading failed.
std::unique_ptr<ChmFile> Read(const QString& path, const QString& program = HelpReaderProgram(),
                              int deadlineMs = HelpReading::DefaultDeadlineMs) {
    HelpReading reading(path);
    reading.start(program, deadlineMs);
    if (!QTest::qWaitFor([&reading] { return reading.isFinished(); }, 15000)) return nullptr;
    return reading.takeFile();
}

// Whether a process is gone (and reaped).
bool Gone(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// A help file made here as chmlib reads one: the file header, the directory header, one
// listing chunk of the directory, then the objects, stored as they are (no compression).
QByteArray MakeHelpFile(QList<QPair<QByteArray, QByteArray>> objects) {
    std::sort(objects.begin(), objects.end(),
              [](const auto& a, const auto& b) { return a.first.toLower() < b.first.toLower(); });
    auto number = [](QByteArray& out, quint64 v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto encint = [](QByteArray& out, quint64 v) {
        QByteArray b;
        do {
            b.prepend(static_cast<char>(v & 0x7f));
            v >>= 7;
        } while (v);
        for (qsizetype i = 0; i + 1 < b.size(); ++i) b[i] = static_cast<char>(b[i] | 0x80);
        out.append(b);
    };
    constexpr quint32 ChunkLength = 4096, ItsfLength = 0x60, ItspLength = 0x54;
    QByteArray data, entries;
    for (const auto& [name, bytes] : objects) {
        encint(entries, quint64(name.size()));
        entries.append(name);
        encint(entries, 0); // stored as it is
        encint(entries, quint64(data.size()));
        encint(entries, quint64(bytes.size()));
        data.append(bytes);
    }
    QByteArray chunk("PMGL");
    number(chunk, ChunkLength - 0x14 - quint64(entries.size()), 4); // free space
    number(chunk, 0, 4);
    number(chunk, 0xffffffff, 4); // no chunk before
    number(chunk, 0xffffffff, 4); // nor after
    chunk.append(entries);
    if (chunk.size() > qsizetype(ChunkLength)) return QByteArray();
    chunk.append(QByteArray(ChunkLength - chunk.size(), '\0'));
    QByteArray directory("ITSP");
    for (quint32 v : {1u, ItspLength, 0x0au, ChunkLength, 2u, 1u}) number(directory, v, 4);
    for (quint32 v : {0xffffffffu, 0u, 0xffffffffu, 1u, 0xffffffffu, 0x409u}) number(directory, v, 4);
    directory.append(QByteArray(32, '\0'));
    QByteArray header("ITSF");
    for (quint32 v : {3u, ItsfLength, 1u, 0u, 0x409u}) number(header, v, 4);
    header.append(QByteArray(32, '\0'));
    const quint64 directoryLength = ItspLength + ChunkLength;
    for (quint64 v :
         {quint64(0), quint64(0), quint64(ItsfLength), directoryLength, ItsfLength + directoryLength})
        number(header, v, 8);
    return header + directory + chunk + data;
}

// A small picture of the help file's own, which a page shows.
QByteArray OwnPicture() {
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// A help file titled "Hostile Help" whose first page holds the given HTML after a line of
// text and a picture of the file's own; a <link> it starts with goes in the page's head.
QByteArray HelpFileWithPage(const QString& html) {
    const qsizetype head = html.startsWith(QLatin1String("<link")) ? html.indexOf(QLatin1Char('>')) + 1 : 0;
    QByteArray system("\x03\0\0\0", 4);
    auto record = [&system](int code, const QByteArray& text) {
        const QByteArray value = text + '\0';
        system += static_cast<char>(code);
        system += '\0';
        system += static_cast<char>(value.size());
        system += '\0';
        system += value;
    };
    record(0, "Tessivar.hhc");
    record(2, "index.htm");
    record(3, "Hostile Help");
    const QByteArray page = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"styles.css\">" +
                            html.left(head).toUtf8() +
                            "</head><body><p>A page that points outside.</p><p><img src=\"rune.png\"></p>" +
                            html.mid(head).toUtf8() + "<p>The end of the page.</p></body></html>";
    const QByteArray contents = "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Start\">"
                                "<param name=\"Local\" value=\"index.htm\"></object></ul>";
    return MakeHelpFile({{"/#SYSTEM", system},
                         {"/index.htm", page},
                         {"/Tessivar.hhc", contents},
                         {"/styles.css", "p { margin: 4px; }"},
                         {"/rune.png", OwnPicture()}});
}

// Memory that no file holds, of a process (the test's own by default), in KB.
qint64 AnonymousKb(qint64 pid = 0) {
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:")) return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Watches a FIFO for anyone who opens it to read: a writer can open it without waiting only
// then. Whoever did is let go with a byte and the end of the data, and it is noted.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path) : path_(QFile::encodeName(path)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened_ = true;
                    (void)!::write(fd, "x", 1);
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    bool opened() const { return opened_; }

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

// The stand-in reader, told how to misbehave.
struct StandIn {
    explicit StandIn(const QByteArray& does, const QString& report = QString()) {
        qputenv("HELP_READER_STANDIN_DOES", does);
        qputenv("HELP_READER_STANDIN_REPORT", QFile::encodeName(report));
        SetHelpReaderProgram(QStringLiteral(HELP_READER_STANDIN));
    }
    ~StandIn() {
        SetHelpReaderProgram(QString());
        qunsetenv("HELP_READER_STANDIN_DOES");
        qunsetenv("HELP_READER_STANDIN_REPORT");
    }
};

// Records the addresses handed to the desktop.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name "open" given as a string in onlyWebLinksLeave,
    // so a rename here compiles but stops the recording.
    void open(const QUrl& url) { opened << url; }
};

// Holds the scheme of each row in onlyWebLinksLeave_data. A new row with another scheme needs an
// entry here too: without it the link would reach the real desktop and the recorder would still
// count 0.
const QStringList RecordedSchemes = {
    QStringLiteral("http"),       QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("mailto"),
    QStringLiteral("javascript"), QStringLiteral("ftp"),   QStringLiteral("data"), QStringLiteral("smb")};

// Counts visible windows independently of OpenHelpViewer, so a second viewer that the lookup does
// not know of would show up too.
int ViewerWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpViewer*>(w) && w->isVisible()) ++n;
    return n;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        WaitUntilRead();
        if (HelpViewer* v = OpenHelpViewer()) delete v;
    }

    void sitemap() {
        // The sample mixes the forms the parser must take: an object that is not a topic, upper
        // and lower case tags, an escaped ampersand, lists nested two deep, a topic without a
        // Local, and values in double quotes, single quotes and no quotes.
        const QByteArray hhc = R"(<HTML><BODY>
<OBJECT type="text/site properties"><param name="Window Styles" value="0x800025"></OBJECT>
<UL>
  <LI> <OBJECT type="text/sitemap"><param name="Name" value="Welcome"><param name="Local" value="index.htm"></OBJECT>
  <LI> <OBJECT type="text/sitemap"><param name="Name" value="Spreads &amp; Runes"><param name="Local" value="spreads.htm"></OBJECT>
  <UL>
    <LI> <object type="text/sitemap"><param name="Name" value="Odins Rune"><param name="Local" value="odin.htm#top"></object>
    <UL><LI> <OBJECT type="text/sitemap"><param name="Name" value="Deeper"></OBJECT></UL>
  </UL>
  <LI> <OBJECT type="text/sitemap"><param name="Name" value='Last'><param name="Local" value=last.htm></OBJECT>
</UL></BODY></HTML>)";
        const std::vector<HelpTopic> topics = ParseSitemap(hhc);
        // Three, not four: the "text/site properties" object is no topic, and the nested ones
        // belong to their parent.
        QCOMPARE(topics.size(), std::size_t(3));
        QCOMPARE(topics[0].name, QStringLiteral("Welcome"));
        QCOMPARE(topics[0].local, QStringLiteral("index.htm"));
        QCOMPARE(topics[1].name, QStringLiteral("Spreads & Runes"));
        // A list that follows an entry holds that entry's children, so "Odins Rune" hangs under
        // "Spreads & Runes" and "Deeper" under "Odins Rune".
        QCOMPARE(topics[1].children.size(), std::size_t(1));
        QCOMPARE(topics[1].children[0].local, QStringLiteral("odin.htm#top"));
        QCOMPARE(topics[1].children[0].children.size(), std::size_t(1));
        // A heading without a page keeps its place in the tree with an empty local, which callers
        // must check before they look a page up.
        QVERIFY(topics[1].children[0].children[0].local.isEmpty());
        QCOMPARE(topics[2].name, QStringLiteral("Last"));
        QCOMPARE(topics[2].local, QStringLiteral("last.htm"));
        QVERIFY(ParseSitemap(QByteArray("no lists at all")).empty());
        // Names inside the file are absolute with forward slashes, so a backslash is turned and a
        // leading slash is added.
        QCOMPARE(ChmPath(QStringLiteral("sub\\page.htm")), QStringLiteral("/sub/page.htm"));
        // The part after '#' has to survive as the URL's fragment and not become part of the
        // page's name.
        QCOMPARE(ChmUrl(QStringLiteral("/odin.htm#top")).fragment(), QStringLiteral("top"));
    }

    void readsTheProgramsHelpFile() {
        const QString path = SourceHelpFile();
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        // The reader lies beside the program, here beside the test as the build puts it.
        QVERIFY2(QFileInfo(HelpReaderProgram()).isExecutable(), qPrintable(HelpReaderProgram()));
        const std::unique_ptr<ChmFile> read = Read(path);
        QVERIFY(read);
        const ChmFile& chm = *read;
        QVERIFY(chm.isOpen());
        QCOMPARE(chm.defaultTopic(), QStringLiteral("/index.htm"));
        QVERIFY(!chm.title().isEmpty());
        const auto page = chm.object(chm.defaultTopic());
        QVERIFY(page);
        QVERIFY(page->contains("<html") || page->contains("<HTML"));
        QVERIFY(!chm.object(QStringLiteral("/no-such-page.htm")));
        const auto hhc = chm.object(chm.contentsFile());
        QVERIFY(hhc);
        const std::vector<HelpTopic> topics = ParseSitemap(*hhc);
        QVERIFY(!topics.empty());
        for (const HelpTopic& t : topics)
            if (!t.local.isEmpty())
                QVERIFY2(chm.contains(ChmPath(t.local).section('#', 0, 0)), qPrintable(t.local));
    }

    void viewerOpensAtTheDefaultTopic() {
        MainWindowFixture fx;
        RuneMain& mw = fx.make();
        // The build keeps a copy beside the program, where the program looks first.
        QCOMPARE(HelpFilePath(), QDir(RuneMain::ProgramFolder()).filePath(QStringLiteral("Tessivar.chm")));
        HelpViewer* viewer = OpenFromMenu(mw);
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->currentPage(), QStringLiteral("/index.htm"));
        QVERIFY(!viewer->browser()->toPlainText().trimmed().isEmpty());
        QVERIFY(viewer->contents()->topLevelItemCount() > 0);
        // A page's style sheet and links are found in the file, relative to the page.
        QVERIFY(
            !viewer->browser()->loadResource(QTextDocument::StyleSheetResource, QUrl("styles.css")).isNull());
        viewer->showPage(viewer->browser()->source().resolved(QUrl("casting.htm")));
        QCOMPARE(viewer->currentPage(), QStringLiteral("/casting.htm"));
        QVERIFY(viewer->contents()->currentItem());
        // Asked again: the same window, back at the default topic, at once.
        mw.Item(QStringLiteral("mnuContents"))->trigger();
        QVERIFY(!HelpFileBeingRead());
        QCOMPARE(OpenHelpViewer(), viewer);
        QCOMPARE(viewer->currentPage(), QStringLiteral("/index.htm"));
        QCOMPARE(ViewerWindows(), 1);
        QVERIFY(fx.messages.isEmpty());
    }

    // clang-format off
    void missingOrBrokenFileShowsNothing_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << false;
        QTest::newRow("not a help file") << true;
    }
    // clang-format on
    void missingOrBrokenFileShowsNothing() {
        QFETCH(bool, exists);
        MainWindowFixture fx;
        fx.make();
        QTemporaryDir temp;
        const QString path = temp.filePath(QStringLiteral("Tessivar.chm"));
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is no compiled help file");
        }
        ShowHelpFileAt(path);
        QVERIFY(WaitUntilRead());
        QCOMPARE(ViewerWindows(), 0);
        QVERIFY(!OpenHelpViewer());
        QVERIFY(fx.messages.isEmpty());
    }

    // Only the program's folder and its installed data folder are searched, never a folder
    // named at build time.
    void looksOnlyBesideTheProgram() {
        const QString folder = RuneMain::ProgramFolder();
        // The order is part of the check, since the list is compared item by item: the copy beside
        // the program comes before the installed one. For a program in /opt/bin the second path is
        // /opt/share/tessivar/Tessivar.chm, with the ".." folded away.
        QCOMPARE(HelpFileCandidates(),
                 QStringList({QDir(folder).filePath(QStringLiteral("Tessivar.chm")),
                              QDir::cleanPath(folder + QStringLiteral("/../share/tessivar/Tessivar.chm"))}));
    }

    // A damaged file is read as no file at all: nothing to show, no window, no message, and
    // the program goes on.
    // clang-format off
    void damagedFileShowsNothing_data() {
        QTest::addColumn<QString>("path");
        QVERIFY(!DamagedHelpFiles().isEmpty());
        for (const QString& path : DamagedHelpFiles())
            QTest::newRow(qPrintable(QFileInfo(path).completeBaseName())) << path;
    }
    // clang-format on
    void damagedFileShowsNothing() {
        QFETCH(QString, path);
        QVERIFY(!Read(path));
        MainWindowFixture fx;
        RuneMain& mw = fx.make();
        ShowHelpFileAt(path);
        QVERIFY(WaitUntilRead());
        QCOMPARE(ViewerWindows(), 0);
        QVERIFY(fx.messages.isEmpty());
        // The sound file still opens afterwards.
        QVERIFY(OpenFromMenu(mw));
        QCOMPARE(ViewerWindows(), 1);
    }

    // F1 on "Cast Runes" and Help > Contents return at once, whatever the reader does; the
    // window goes on meanwhile, and the viewer opens only once the answer is in.
    // clang-format off
    void askingNeverWaitsForTheReader_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("F1") << true;
        QTest::newRow("Help > Contents") << false;
    }
    // clang-format on
    void askingNeverWaitsForTheReader() {
        QFETCH(bool, byKey);
        MainWindowFixture fx;
        RuneMain& mw = fx.make();
        mw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mw));
        auto* cast = tessivar::testing::Child<QPushButton>(mw, QStringLiteral("Command1"));
        QVERIFY(cast);
        auto ask = [&] {
            QElapsedTimer clock;
            clock.start();
            if (byKey)
                QTest::keyClick(cast, Qt::Key_F1);
            else
                mw.Item(QStringLiteral("mnuContents"))->trigger();
            return clock.elapsed();
        };
        {
            // A reader that never answers: the request returns at once and the window's
            // events run on while it works; nothing shows, and it is ended.
            StandIn standIn("hang");
            QVERIFY2(ask() < 500, "the window waited for the help reader");
            QVERIFY(HelpFileBeingRead());
            QTimer tick;
            int ticks = 0;
            QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
            tick.start(50);
            QTRY_VERIFY_WITH_TIMEOUT(!HelpFileBeingRead(), HelpReading::DefaultDeadlineMs + 5000);
            QVERIFY2(ticks > 20, "the window stood still while the reader worked");
            QCOMPARE(ViewerWindows(), 0);
        }
        // The real reader: nothing on show when the request returns, the viewer once it
        // has answered.
        QVERIFY(ask() < 500);
        QVERIFY(!OpenHelpViewer());
        QVERIFY(WaitUntilRead());
        QVERIFY(OpenHelpViewer());
        QCOMPARE(OpenHelpViewer()->currentPage(), QStringLiteral("/index.htm"));
        QVERIFY(fx.messages.isEmpty());
    }

    // A reader that crashes, hangs, floods its output or answers otherwise than whole and
    // well is ended and gives no file; the one that answers well gives it.
    // clang-format off
    void misbehavingReaderGivesNothing_data() {
        QTest::addColumn<QByteArray>("does");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<bool>("gives");
        QTest::newRow("answers well") << QByteArray("good") << 5000 << true;
        QTest::newRow("crashes after its answer") << QByteArray("crash") << 5000 << false;
        QTest::newRow("fails after its answer") << QByteArray("exit3") << 5000 << false;
        QTest::newRow("answers nonsense") << QByteArray("garbage") << 5000 << false;
        QTest::newRow("hangs") << QByteArray("hang") << 1000 << false;
        // Killed at the bound of what a help file can hold, long before the deadline.
        QTest::newRow("floods") << QByteArray("flood") << 60000 << false;
    }
    // clang-format on
    void misbehavingReaderGivesNothing() {
        QFETCH(QByteArray, does);
        QFETCH(int, deadlineMs);
        QFETCH(bool, gives);
        qputenv("HELP_READER_STANDIN_DOES", does);
        QElapsedTimer clock;
        clock.start();
        HelpReading reading(SourceHelpFile());
        reading.start(QStringLiteral(HELP_READER_STANDIN), deadlineMs);
        const qint64 pid = reading.processId();
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(reading.isFinished(), 20000);
        qunsetenv("HELP_READER_STANDIN_DOES");
        // The reading ends only once the reader is gone.
        QVERIFY(Gone(pid));
        const std::unique_ptr<ChmFile> file = reading.takeFile();
        QCOMPARE(bool(file), gives);
        if (gives) QVERIFY(file->object(QStringLiteral("/index.htm"))->contains("stand-in"));
        QVERIFY(clock.elapsed() < 20000);
    }

    // The reader starts with the standard descriptors only, not with one the program holds
    // without asking for it to be closed.
    void readerInheritsNoDescriptors() {
        const int leaky = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC
        QVERIFY(leaky >= 0);
        int pipeFds[2];
        QVERIFY(::pipe(pipeFds) == 0);
        QTemporaryDir temp;
        const QString report = temp.filePath(QStringLiteral("fds"));
        {
            StandIn standIn("fds", report);
            QVERIFY(!Read(SourceHelpFile()));
        }
        ::close(leaky);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        QStringList open = QString::fromUtf8(tessivar::testing::ReadAll(report)).split('\n');
        open.sort();
        QCOMPARE(open, QStringList({"0", "1", "2"}));
    }

    // A page of the help file that points outside it shows at once without the picture or
    // style it names: a device that never ends, a FIFO, a local file by any name, a path
    // that climbs out of the file, the program's own resources, a data: address. The file's
    // own picture shows, and nothing is opened outside the file.
    // clang-format off
    void pageShowsOnlyWhatTheFileHolds_data() {
        QTest::addColumn<QString>("html");
        QTest::newRow("file: /dev/zero") << "<img src=\"file:///dev/zero\">";
        QTest::newRow("bare /dev/zero") << "<img src=\"/dev/zero\">";
        // FIFO stands for the FIFO's absolute path.
        QTest::newRow("file: FIFO") << "<img src=\"file://FIFO\">";
        QTest::newRow("bare FIFO") << "<img src=\"FIFO\">";
        QTest::newRow("climbing to the FIFO") << "<img src=\"../../../../../../../../..FIFO\">";
        QTest::newRow("FIFO with a host") << "<img src=\"file://localhostFIFO\">";
        QTest::newRow("style sheet /dev/zero") << "<link rel=\"stylesheet\" type=\"text/css\" href=\"file:///dev/zero\">";
        QTest::newRow("style sheet FIFO") << "<link rel=\"stylesheet\" type=\"text/css\" href=\"file://FIFO\">";
        QTest::newRow("background /dev/zero") << "<table background=\"file:///dev/zero\"><tr><td>x</td></tr></table>";
        // The toolkit keeps what it loads by address, whatever it was for, and reads a
        // picture it cannot decode from the disk by its name.
        QTest::newRow("style sheet and picture, one FIFO")
            << "<link rel=\"stylesheet\" type=\"text/css\" href=\"FIFO\"><p><img src=\"FIFO\"></p>";
        QTest::newRow("the file's style sheet as a picture") << "<p><img src=\"styles.css\"></p>";
        QTest::newRow("css background FIFO") << "<p style=\"background-image: url(file://FIFO)\">x</p>";
        QTest::newRow("program's picture") << "<img src=\"qrc:/pictures/icon.png\">";
        QTest::newRow("program's picture, bare") << "<img src=\":/pictures/icon.png\">";
        QTest::newRow("data address") << "<img src=\"data:image/png;base64,iVBORw0KGgo=\">";
        QTest::newRow("web picture") << "<img src=\"https://example.org/rune.png\">";
    }
    // clang-format on
    void pageShowsOnlyWhatTheFileHolds() {
        QFETCH(QString, html);
        QTemporaryDir temp;
        const QString fifo = temp.filePath(QStringLiteral("picture.fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        html.replace(QStringLiteral("FIFO"), fifo);
        const QString path = temp.filePath(QStringLiteral("Tessivar.chm"));
        QVERIFY(tessivar::testing::WriteBytes(path, HelpFileWithPage(html)));
        FifoWatch watch(fifo);
        const qint64 before = AnonymousKb();
        QElapsedTimer clock;
        clock.start();
        ShowHelpFileAt(path);
        QVERIFY(WaitUntilRead());
        HelpViewer* viewer = OpenHelpViewer();
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Hostile Help"));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        const QString text = viewer->browser()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("A page that points outside.")));
        QVERIFY(text.contains(QStringLiteral("The end of the page.")));
        // Pictures as the page lays them out: the file's own at its size, every one that the
        // page names outside the file a blank.
        QTextDocument* page = viewer->browser()->document();
        QTextObjectInterface* pictures = page->documentLayout()->handlerForObject(QTextFormat::ImageObject);
        QVERIFY(pictures);
        int own = 0, outside = 0;
        for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                if (!image.isValid()) continue;
                const QSizeF size = pictures->intrinsicSize(page, it.fragment().position(), image);
                const bool ours = image.name() == QLatin1String("rune.png");
                QCOMPARE(size, ours ? QSizeF(20, 20) : QSizeF(1, 1));
                ++(ours ? own : outside);
            }
        QCOMPARE(own, 1);
        QCOMPARE(outside, html.count(QStringLiteral("<img")));
        viewer->grab(); // painted whole
        QVERIFY2(!watch.opened(), "the FIFO was opened");
        QVERIFY2(AnonymousKb() - before < 64 * 1024, "the viewer grew by more than 64 MB");
    }

    // The real program, with such a help file beside it, opens its viewer at once on F1 and
    // stays small; a picture naming /dev/zero or a FIFO is left out.
    // clang-format off
    void programShowsAHostilePage_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("/dev/zero") << "file:///dev/zero";
        QTest::newRow("a FIFO") << "FIFO";
    }
    // clang-format on
    void programShowsAHostilePage() {
        QFETCH(QString, source);
        X11Session x11;
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool is not installed");
        QVERIFY2(x11.start(), "Xvfb could not be started");
        QTemporaryDir folder, home;
        // The program and its reader in a folder of their own, the help file beside them.
        for (const QString& program : {QStringLiteral(TESSIVAR_BINARY), QStringLiteral(TESSIVAR_HELP_READER)})
            QVERIFY(QFile::copy(program, folder.filePath(QFileInfo(program).fileName())));
        const QString fifo = folder.filePath(QStringLiteral("picture.fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        source.replace(QStringLiteral("FIFO"), QStringLiteral("file://") + fifo);
        QVERIFY(
            tessivar::testing::WriteBytes(folder.filePath(QStringLiteral("Tessivar.chm")),
                                          HelpFileWithPage(QStringLiteral("<img src=\"%1\">").arg(source))));
        FifoWatch watch(fifo);

        QProcess program;
        program.setProcessEnvironment(x11.environment(home.path()));
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(folder.filePath(QStringLiteral("tessivar")), {});
        QVERIFY(program.waitForStarted(10000));
        auto stop = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished(5000);
        });
        const QString window = x11.waitForWindow(QStringLiteral("Odins Rune"), 30000);
        QVERIFY2(!window.isEmpty(), "the main window did not appear");
        x11.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        const qint64 started = AnonymousKb(program.processId());
        QElapsedTimer clock;
        clock.start();
        x11.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F1")});
        // Watched while it opens: a program that reads the device grows by a gigabyte a
        // second, one that opens the FIFO never shows the viewer.
        QString viewer;
        qint64 largest = started;
        while (viewer.isEmpty() && clock.elapsed() < 10000 && program.state() == QProcess::Running) {
            largest = std::max(largest, AnonymousKb(program.processId()));
            if (largest - started > 256 * 1024) break;
            viewer = x11.waitForWindow(QStringLiteral("Hostile Help"), 1);
        }
        QVERIFY2(!viewer.isEmpty(), qPrintable(QStringLiteral("no viewer after %1 ms, %2 KB more memory")
                                                   .arg(clock.elapsed())
                                                   .arg(largest - started)));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QThread::msleep(500);
        QCOMPARE(program.state(), QProcess::Running);
        largest = std::max(largest, AnonymousKb(program.processId()));
        QVERIFY2(largest - started < 64 * 1024, qPrintable(QString::number(largest - started)));
        QVERIFY2(!watch.opened(), "the FIFO was opened");
    }

    // The contents pane is as wide as its longest title needs, measured with the tree's own
    // font and indentation at the viewer's first size: no title is cut, at any depth.
    void contentsShowEveryTitleWhole() {
        MainWindowFixture fx;
        RuneMain& mw = fx.make();
        HelpViewer* viewer = OpenFromMenu(mw);
        QVERIFY(viewer);
        QTreeWidget* tree = tessivar::testing::Child<QTreeWidget>(*viewer, QStringLiteral("HelpContents"));
        QVERIFY(tree);
        tree->expandAll();
        QApplication::processEvents();
        const QFontMetrics metrics(tree->font());
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        const int iconSide = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
        int titles = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it, ++titles) {
            const QString title = (*it)->text(0);
            const QRect place = tree->visualItemRect(*it);
            QVERIFY2(place.right() < tree->viewport()->width(), qPrintable(title));
            // Where the style draws the title beside its icon, as the tree paints it.
            QStyleOptionViewItem option;
            option.initFrom(tree);
            option.rect = place;
            option.font = tree->font();
            option.fontMetrics = metrics;
            option.text = title;
            option.icon = (*it)->icon(0);
            option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(iconSide, iconSide);
            option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
            option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            const QRect text = tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, tree);
            const int room = text.width() - 2 * margin;
            QVERIFY2(metrics.horizontalAdvance(title) <= room,
                     qPrintable(QStringLiteral("%1: %2 px in %3")
                                    .arg(title)
                                    .arg(metrics.horizontalAdvance(title))
                                    .arg(room)));
        }
        QVERIFY(titles > 20);
        QVERIFY(!tree->horizontalScrollBar()->isVisible());
    }

    // What the help reader hands back is taken whole or not at all.
    // clang-format off
    void garbledStreamIsNoHelp_data() {
        QTest::addColumn<QByteArray>("stream");
        // A valid stream of two objects, from which several rows are made by a single change, so
        // that the change alone explains the refusal.
        const QByteArray good = EncodeHelpObjects({{"/index.htm", "<html>"}, {"/styles.css", "p {}"}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << good.left(good.size() - 1);
        QTest::newRow("trailing bytes") << good + "x";
        // The count stands in the last four bytes, low byte first. Here it says 3 for two objects.
        // The explicit length of 4 is needed because the zero bytes would otherwise end the
        // literal early.
        QTest::newRow("wrong count") << good.left(good.size() - 4) + QByteArray("\x03\0\0\0", 4);
        // Names are compared without regard to case, so these two are one page given twice.
        QTest::newRow("same page twice") << EncodeHelpObjects({{"/index.htm", "a"}, {"/INDEX.htm", "b"}});
        QTest::newRow("relative name") << EncodeHelpObjects({{"index.htm", "<html>"}});
        // The ten characters of /index.htm are followed by a page length of 0x64, which is 100,
        // while just the 6 bytes of <html> remain.
        QTest::newRow("page past the end") << QByteArray("TSVHELP1E\x0a\0\0\0/index.htm\x64\0\0\0<html>", 33);
        QTest::newRow("page too large") << QByteArray("TSVHELP1E\x0a\0\0\0/index.htm\xff\xff\xff\x7f", 27);
        // replace() changes the array it is called on, so it works on a copy of the constant good
        // stream.
        QTest::newRow("other magic") << QByteArray(good).replace("TSVHELP1", "TSVHELP2");
    }
    // clang-format on
    void garbledStreamIsNoHelp() {
        QFETCH(QByteArray, stream);
        QVERIFY(!DecodeHelpObjects(stream));
        // The counterpart to the refusals: an intact stream decodes, and a page stored as
        // /Index.htm is found under its lower-case name.
        const auto good = DecodeHelpObjects(EncodeHelpObjects({{"/Index.htm", "<html>"}}));
        QVERIFY(good);
        QCOMPARE(good->value("/index.htm"), QByteArray("<html>"));
    }

    // Esc and Ctrl+W close the viewer, whichever of its parts has the keyboard.
    // clang-format off
    void closesFromTheKeyboard_data() {
        QTest::addColumn<bool>("onContents");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc on the page") << false << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W on the page") << false << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("Esc on the contents") << true << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W on the contents") << true << int(Qt::Key_W) << int(Qt::ControlModifier);
    }
    // clang-format on
    void closesFromTheKeyboard() {
        QFETCH(bool, onContents);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainWindowFixture fx;
        RuneMain& mw = fx.make();
        // A QPointer turns null when the viewer is deleted, which is what the test waits for; a
        // plain pointer would dangle.
        QPointer<HelpViewer> viewer = OpenFromMenu(mw);
        QVERIFY(viewer);
        QWidget* target = onContents ? static_cast<QWidget*>(viewer->contents()) : viewer->browser();
        target->setFocus();
        // Focus can arrive later through the event loop, and a key sent before that would test the
        // wrong part of the window.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Closing must delete the viewer, not just hide it. The check polls because the deletion
        // may wait for the event loop.
        QTRY_VERIFY(!viewer);
        QCOMPARE(ViewerWindows(), 0);
        QVERIFY(!OpenHelpViewer());
    }

    // A link in a page that opens a topic marks that topic in the contents, not the book
    // that opens on the same page.
    // clang-format off
    void linkMarksItsTopic_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("topic");
        QTest::newRow("first topic of a book") << "casting.htm"
                                               << "Casting the Runes";
        QTest::newRow("overview of the spreads") << "spreads.htm"
                                                 << "The Seven Spreads";
        QTest::newRow("first topic of another book") << "saving.htm"
                                                     << "Saving a Spread";
        QTest::newRow("a topic of its own") << "printing.htm"
                                            << "Printing a Spread";
    }
    // clang-format on
    void linkMarksItsTopic() {
        QFETCH(QString, href);
        QFETCH(QString, topic);
        MainWindowFixture fx;
        RuneMain& mw = fx.make();
        HelpViewer* viewer = OpenFromMenu(mw);
        QVERIFY(viewer);
        QVERIFY(ClickLink(viewer->browser(), href));
        QCOMPARE(viewer->currentPage(), QStringLiteral("/") + href);
        QTreeWidgetItem* marked = viewer->contents()->currentItem();
        QVERIFY(marked);
        QCOMPARE(marked->text(0), topic);
        // A book and its first topic can share a page, so the marked entry must be a leaf.
        QCOMPARE(marked->childCount(), 0);
    }

    // Web pages go to the desktop's browser; a link of any other kind does nothing.
    // clang-format off
    void onlyWebLinksLeave_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("http") << "http://example.org/runes" << true;
        QTest::newRow("https") << "https://example.org/runes" << true;
        QTest::newRow("https in capitals") << "HTTPS://example.org/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("mailto") << "mailto:someone@example.org" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://example.org/pub" << false;
        QTest::newRow("data") << "data:text/html,hello" << false;
        QTest::newRow("smb") << "smb://server/share" << false;
    }
    // clang-format on
    void onlyWebLinksLeave() {
        QFETCH(QString, href);
        QFETCH(bool, leaves);
        MainWindowFixture fx;
        RuneMain& mw = fx.make();
        HelpViewer* viewer = OpenFromMenu(mw);
        QVERIFY(viewer);
        DesktopRecorder desktop;
        for (const QString& scheme : RecordedSchemes)
            QDesktopServices::setUrlHandler(scheme, &desktop, "open");
        QTextBrowser* page = viewer->browser();
        page->setHtml(
            QStringLiteral("<p>Read <a href=\"%1\">this link</a> here.</p>").arg(href.toHtmlEscaped()));
        QVERIFY(ClickLink(page, href));
        for (const QString& scheme : RecordedSchemes) QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(desktop.opened.size(), leaves ? 1 : 0);
        if (leaves) QCOMPARE(desktop.opened.first(), QUrl(href));
        QVERIFY(page->toPlainText().contains(QStringLiteral("this link")));
        QVERIFY(fx.messages.isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates when the widgets module is in use.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
