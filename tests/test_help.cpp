// The help file: reading the compiled file, its contents, and the viewer that shows it.
#include "mainwindow_fixture.h"
#include "preferences/chmfile.h"
#include "preferences/helpviewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtTest>

using namespace tessivar;
using tessivar::testing::MainWindowFixture;

namespace {

const QString SourceFolder = QFileInfo(QStringLiteral(__FILE__)).absolutePath();

// The help file of the source tree, beside this test's folder.
QString SourceHelpFile() { return QDir(SourceFolder).filePath(QStringLiteral("../data/Tessivar.chm")); }

// Damaged help files that once brought the program down, kept with the fuzzer's seeds.
QStringList DamagedHelpFiles() {
    QDir dir(QDir(SourceFolder).filePath(QStringLiteral("../fuzz/helpfile")));
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.chm")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// Clicks a link of the page on show with the mouse, where it is drawn; false when the page
// shows no such link.
bool ClickLink(QTextBrowser* page, const QString& href) {
    QTextDocument* doc = page->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor() || f.charFormat().anchorHref() != href) continue;
            QTextCursor c(doc);
            c.setPosition(f.position() + f.length() / 2);
            page->setTextCursor(c);
            page->ensureCursorVisible();
            const QPoint at = page->cursorRect(c).center() + QPoint(1, 0);
            if (page->anchorAt(at) != href) return false;
            QTest::mouseClick(page->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return true;
        }
    }
    return false;
}

// The viewer on show, opened as a user opens it, from Help > Contents.
HelpViewer* OpenFromMenu(RuneMain& mw) {
    mw.Item(QStringLiteral("mnuContents"))->trigger();
    HelpViewer* viewer = OpenHelpViewer();
    if (viewer && !QTest::qWaitForWindowActive(viewer)) return nullptr;
    return viewer;
}

// Records the addresses handed to the desktop.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

const QStringList RecordedSchemes = {
    QStringLiteral("http"),       QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("mailto"),
    QStringLiteral("javascript"), QStringLiteral("ftp"),   QStringLiteral("data"), QStringLiteral("smb")};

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
        if (HelpViewer* v = OpenHelpViewer()) delete v;
    }

    void sitemap() {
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
        QCOMPARE(topics.size(), std::size_t(3));
        QCOMPARE(topics[0].name, QStringLiteral("Welcome"));
        QCOMPARE(topics[0].local, QStringLiteral("index.htm"));
        QCOMPARE(topics[1].name, QStringLiteral("Spreads & Runes"));
        QCOMPARE(topics[1].children.size(), std::size_t(1));
        QCOMPARE(topics[1].children[0].local, QStringLiteral("odin.htm#top"));
        QCOMPARE(topics[1].children[0].children.size(), std::size_t(1));
        QVERIFY(topics[1].children[0].children[0].local.isEmpty());
        QCOMPARE(topics[2].name, QStringLiteral("Last"));
        QCOMPARE(topics[2].local, QStringLiteral("last.htm"));
        QVERIFY(ParseSitemap(QByteArray("no lists at all")).empty());
        QCOMPARE(ChmPath(QStringLiteral("sub\\page.htm")), QStringLiteral("/sub/page.htm"));
        QCOMPARE(ChmUrl(QStringLiteral("/odin.htm#top")).fragment(), QStringLiteral("top"));
    }

    void readsTheProgramsHelpFile() {
        const QString path = SourceHelpFile();
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        ChmFile chm(path);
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
        mw.Item(QStringLiteral("mnuContents"))->trigger();
        HelpViewer* viewer = OpenHelpViewer();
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
        // Asked again: the same window, back at the default topic.
        mw.Item(QStringLiteral("mnuContents"))->trigger();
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
        QVERIFY(!ShowHelpFileAt(path));
        QCOMPARE(ViewerWindows(), 0);
        QVERIFY(fx.messages.isEmpty());
    }

    // Only the program's folder and its installed data folder are searched, never a folder
    // named at build time.
    void looksOnlyBesideTheProgram() {
        const QString folder = RuneMain::ProgramFolder();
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
        ChmFile chm(path);
        QVERIFY(!chm.isOpen());
        QVERIFY(!chm.object(QStringLiteral("/index.htm")));
        QVERIFY(!chm.object(QStringLiteral("/#SYSTEM")));
        MainWindowFixture fx;
        RuneMain& mw = fx.make();
        QVERIFY(!ShowHelpFileAt(path));
        QCOMPARE(ViewerWindows(), 0);
        QVERIFY(fx.messages.isEmpty());
        // The sound file still opens afterwards.
        QVERIFY(OpenFromMenu(mw));
        QCOMPARE(ViewerWindows(), 1);
    }

    // What the reading process hands back is taken whole or not at all.
    // clang-format off
    void garbledStreamIsNoHelp_data() {
        QTest::addColumn<QByteArray>("stream");
        const QByteArray good = EncodeHelpObjects({{"/index.htm", "<html>"}, {"/styles.css", "p {}"}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << good.left(good.size() - 1);
        QTest::newRow("trailing bytes") << good + "x";
        QTest::newRow("wrong count") << good.left(good.size() - 4) + QByteArray("\x03\0\0\0", 4);
        QTest::newRow("same page twice") << EncodeHelpObjects({{"/index.htm", "a"}, {"/INDEX.htm", "b"}});
        QTest::newRow("relative name") << EncodeHelpObjects({{"index.htm", "<html>"}});
        QTest::newRow("page past the end") << QByteArray("TSVHELP1E\x0a\0\0\0/index.htm\x64\0\0\0<html>", 33);
        QTest::newRow("page too large") << QByteArray("TSVHELP1E\x0a\0\0\0/index.htm\xff\xff\xff\x7f", 27);
        QTest::newRow("other magic") << QByteArray(good).replace("TSVHELP1", "TSVHELP2");
    }
    // clang-format on
    void garbledStreamIsNoHelp() {
        QFETCH(QByteArray, stream);
        QVERIFY(!DecodeHelpObjects(stream));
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
        QPointer<HelpViewer> viewer = OpenFromMenu(mw);
        QVERIFY(viewer);
        QWidget* target = onContents ? static_cast<QWidget*>(viewer->contents()) : viewer->browser();
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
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

QTEST_MAIN(TestHelp)
#include "test_help.moc"
