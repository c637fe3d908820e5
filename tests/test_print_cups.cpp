// A printout through a real print queue, the way a user's machine prints: a CUPS scheduler
// of the test's own, in a folder of its own, with the cups-pdf printer as its default. The
// machine's scheduler, queues, default printer and /etc/cups are never touched: the program
// under test finds the scheduler through CUPS_SERVER, set before the application starts, and
// cups-pdf (which reads its settings only from /etc/cups/cups-pdf.conf) sees a copy of that
// file that writes into the test's folder, mounted over it for the scheduler alone in a mount
// namespace of its own. Runs as root with cups and cups-pdf installed; skipped otherwise.
#include "mainwindow_fixture.h"
#include "pdf_text.h"
#include "records/printsummary.h"
#include "records/prnspread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessivar;
using namespace tessivar::testing;
using tessivar::testing::MainWindowFixture;

namespace {

const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kCupsPdfConf = QStringLiteral("/etc/cups/cups-pdf.conf");
const QString kQueue = QStringLiteral("PDF");

struct Run {
    int code = -1;
    QString out;
};

Run Command(const QString& program, const QStringList& args, int timeoutMs = 20000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAll());
    return r;
}

bool WriteText(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

QStringList PdfFiles(const QString& folder) {
    QStringList files;
    for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files << fi.absoluteFilePath();
    return files;
}

// The test's own folder: the scheduler's socket, settings, spool, logs and cache, and the
// folder cups-pdf writes to. Made before the application, so that CUPS_SERVER names its
// socket before anything asks for a printer.
QString& Folder() {
    static QString folder;
    return folder;
}
QString Socket() { return Folder() + QStringLiteral("/cups.sock"); }
QString OutputFolder() { return Folder() + QStringLiteral("/out"); }

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT
    QProcess cupsd_;

    // lpstat and lpadmin, always at the test's own scheduler.
    Run Cups(const QString& program, QStringList args) {
        args.prepend(Socket());
        args.prepend(QStringLiteral("-h"));
        return Command(program, args);
    }
    bool SchedulerRunning() {
        return Cups(QStringLiteral("lpstat"), {QStringLiteral("-r")}).out.contains("is running");
    }

    // The scheduler's settings: it listens on its socket only (no network port, no printer
    // sharing or browsing), keeps everything in the folder, and lets the root user that runs
    // the test administer it without a password.
    bool WriteSettings() {
        const QString f = Folder();
        for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "out", "cups-pdf-spool"})
            if (!QDir().mkpath(f + QLatin1Char('/') + QLatin1String(sub))) return false;
        const QString cupsd = QStringLiteral("Listen %1\n"
                                             "Browsing No\n"
                                             "WebInterface No\n"
                                             "LogLevel warn\n"
                                             "DefaultAuthType None\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                             "<Policy default>\n"
                                             "  JobPrivateAccess default\n  JobPrivateValues default\n"
                                             "  SubscriptionPrivateAccess default\n"
                                             "  SubscriptionPrivateValues default\n"
                                             "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                             "</Policy>\n")
                                  .arg(Socket());
        const QString files = QStringLiteral("ServerRoot %1\n"
                                             "RequestRoot %1/spool\n"
                                             "TempDir %1/spool/tmp\n"
                                             "CacheDir %1/cache\n"
                                             "StateDir %1/state\n"
                                             "AccessLog %1/log/access_log\n"
                                             "ErrorLog %1/log/error_log\n"
                                             "PageLog %1/log/page_log\n"
                                             "Printcap %1/printcap\n"
                                             "SystemGroup root\n")
                                  .arg(f);
        const QString cupsPdf = QStringLiteral("Out %1\n"
                                               "AnonDirName %1\n"
                                               "Spool %2/cups-pdf-spool\n"
                                               "Log %2/log\n"
                                               "Grp lp\n"
                                               "LogType 1\n"
                                               "DecodeHexStrings 1\n")
                                    .arg(OutputFolder(), f);
        return WriteText(f + QStringLiteral("/cupsd.conf"), cupsd) &&
               WriteText(f + QStringLiteral("/cups-files.conf"), files) &&
               WriteText(f + QStringLiteral("/cups-pdf.conf"), cupsPdf);
    }

private slots:
    void initTestCase() {
        if (geteuid() != 0) QSKIP("a print scheduler of its own needs root");
        QVERIFY2(!Folder().isEmpty(), "the test's folder could not be made");
        QVERIFY2(Socket().toLocal8Bit().size() < 100,
                 qPrintable(Socket() + QStringLiteral(" is too long for a socket")));
        for (const QString& path : {QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("/usr/sbin/lpadmin"),
                                    QStringLiteral("/usr/lib/cups/backend/cups-pdf"), kPpd, kCupsPdfConf})
            QVERIFY2(QFileInfo::exists(path),
                     qPrintable(path + QStringLiteral(" is missing (cups, cups-pdf)")));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils) is not installed");
        if (Command(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}).code != 0)
            QSKIP("cups-pdf's settings can be given to a scheduler of its own only in a mount namespace");
        // Until the test's scheduler runs, the program finds no printer, whatever the machine has.
        QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList());
        QVERIFY2(WriteSettings(), "the scheduler's settings could not be written");

        // In the foreground, so that this test holds the scheduler's process and ends it.
        // unshare and sh end in cupsd itself (exec), so the process is the scheduler.
        cupsd_.setProcessChannelMode(QProcess::ForwardedChannels);
        cupsd_.start(
            QStringLiteral("unshare"),
            {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
             QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount --bind \"$1\" \"$2\" && exec /usr/sbin/cupsd -f -c \"$3\" -s \"$4\""),
             QStringLiteral("sh"), Folder() + QStringLiteral("/cups-pdf.conf"), kCupsPdfConf,
             Folder() + QStringLiteral("/cupsd.conf"), Folder() + QStringLiteral("/cups-files.conf")});
        QVERIFY2(cupsd_.waitForStarted(10000), "cupsd does not start");
        QElapsedTimer t;
        t.start();
        while (!SchedulerRunning() && cupsd_.state() == QProcess::Running && t.elapsed() < 20000)
            QTest::qWait(100);
        QVERIFY2(SchedulerRunning(), "the test's cupsd does not answer on its socket");

        // cups-pdf takes PostScript. Ghostscript, the queue's usual converter from the PDF
        // that Qt sends, keeps the glyphs but loses which letters they are, so the file
        // would read back as symbols; pdftocairo keeps the text readable.
        const Run add = Cups(QStringLiteral("lpadmin"), {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", kPpd,
                                                         "-o", "pdftops-renderer-default=pdftocairo"});
        QVERIFY2(add.code == 0, qPrintable(add.out));
        const Run def = Cups(QStringLiteral("lpadmin"), {"-d", kQueue});
        QVERIFY2(def.code == 0, qPrintable(def.out));
    }

    void cleanupTestCase() {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate(); // SIGTERM to the scheduler this test started, by its process id
            if (!cupsd_.waitForFinished(15000)) {
                cupsd_.kill();
                cupsd_.waitForFinished(5000);
            }
        }
    }

    // File > Print Spread of a Runic Cross goes to the default printer as a native print
    // job and comes out of the queue as six pages, Past and then Now last.
    void runicCrossThroughTheQueue() {
        QCOMPARE(QPrinterInfo::defaultPrinterName(), kQueue);
        const QString folder = OutputFolder();
        const QStringList before = PdfFiles(folder);

        MainWindowFixture f;
        RuneMain& w = f.make();
        ResetPrinterSource();
        QString printerName;
        int format = -1;
        PrinterSource() = [&] {
            auto p = DefaultPrinter();
            if (p) {
                printerName = p->printerName();
                format = p->outputFormat();
            }
            return p;
        };
        Seams().runModal = [](QDialog* d) {
            auto* s = qobject_cast<PrintSummary*>(d);
            s->show();
            s->Text1->insertPlainText(QStringLiteral("Printed through the queue"));
            QTest::mouseClick(s->Command1, Qt::LeftButton);
            return s->result();
        };
        // Three runes each way up, as only a spread file holds them.
        const QList<int> runes{0, 25, 2, 26, 3, 27};
        QVERIFY(f.load(QStringLiteral("Runic Cross"), std::vector<int>(runes.begin(), runes.end()),
                       QStringLiteral("A spread from a file")));
        w.mnuPrint_Click();
        ResetPrinterSource();
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(printerName, kQueue);
        QCOMPARE(format, int(QPrinter::NativeFormat));

        // The queue hands the job to cups-pdf, which writes it in its own time.
        QString produced;
        QStringList pages;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            for (const QString& file : PdfFiles(folder))
                if (!before.contains(file)) produced = file;
            if (!produced.isEmpty()) {
                pages = PdfPages(produced);
                if (pages.size() == 6) break;
            }
            QTest::qWait(250);
        }
        QVERIFY2(!produced.isEmpty(), qPrintable(QStringLiteral("no new PDF in ") + folder));
        QCOMPARE(pages.size(), 6);
        const QStringList order{"Outcome", "Challenge", "Foundation", "Future", "Past", "Now"};
        const QList<int> pageRunes{27, 3, 26, 2, 0, 25};
        for (int i = 0; i < 6; ++i) {
            const QStringList lines = Lines(pages[i]);
            QCOMPARE(lines.value(0), QStringLiteral("Runic Cross Spread"));
            QVERIFY2(lines.contains(order[i]), qPrintable(pages[i]));
            QVERIFY2(lines.contains(RuneKeywords[pageRunes[i]]), qPrintable(pages[i]));
            QCOMPARE(lines.contains(QStringLiteral("Printed through the queue")), i == 5);
        }
    }
};

int main(int argc, char** argv) {
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/tessivar-cups-XXXXXX";
    // The scheduler runs filters as the lp user: the folder has to let them in.
    if (mkdtemp(folder.data()) && chmod(folder.constData(), 0755) == 0) {
        Folder() = QString::fromLocal8Bit(folder);
        setenv("CUPS_SERVER", Socket().toLocal8Bit().constData(), 1);
    }
    // A printer named by the environment is the machine's, not the test's.
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    int result = 0;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        TestPrintCups test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    if (!Folder().isEmpty()) QDir(Folder()).removeRecursively();
    return result;
}

#include "test_print_cups.moc"
