// The help file: reading the compiled file, its contents, and the viewer that shows it.
#include "mainwindow_fixture.h"
#include "preferences/chmfile.h"
#include "preferences/helpviewer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace tessivar;
using tessivar::testing::MainWindowFixture;

namespace {

const QString SourceFolder = QFileInfo(QStringLiteral(__FILE__)).absolutePath();

// The help file of the source tree, beside this test's folder.
QString SourceHelpFile() {
    return QDir(SourceFolder).filePath(QStringLiteral("../data/Tessivar.chm"));
}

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

    void missingOrBrokenFileShowsNothing_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << false;
        QTest::newRow("not a help file") << true;
    }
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

};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
