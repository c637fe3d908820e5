// A printout through a real print queue: a CUPS scheduler with the cups-pdf printer as the
// system's default, the way a user's machine prints. Runs as root with cups and cups-pdf
// installed; skipped otherwise.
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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using namespace tessivar;
using namespace tessivar::testing;
using tessivar::testing::MainWindowFixture;

namespace {

const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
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

bool SchedulerRunning() {
    return Command(QStringLiteral("lpstat"), {QStringLiteral("-r")}).out.contains("is running");
}

// The folder cups-pdf writes a user's files to: the Out line of its configuration.
QString OutputFolder() {
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(conf.readAll()).split(QLatin1Char('\n'))) {
            const QString l = line.trimmed();
            if (l.startsWith(QLatin1String("Out ")) || l.startsWith(QLatin1String("Out\t")))
                out = l.mid(4).trimmed();
        }
    }
    const passwd* pw = getpwuid(geteuid());
    const QString home = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    out.replace(QStringLiteral("${HOME}"), home);
    out.replace(QStringLiteral("${USER}"), pw ? QString::fromLocal8Bit(pw->pw_name) : QString());
    return out;
}

QStringList PdfFiles(const QString& folder) {
    QStringList files;
    for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files << fi.absoluteFilePath();
    return files;
}

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT
    QProcess cupsd_;
    bool startedScheduler_ = false;
    bool addedQueue_ = false;
    QString previousDefault_;

private slots:
    void initTestCase() {
        if (geteuid() != 0) QSKIP("a print scheduler of its own needs root");
        for (const QString& path : {QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("/usr/sbin/lpadmin"),
                                    QStringLiteral("/usr/lib/cups/backend/cups-pdf"), kPpd})
            QVERIFY2(QFileInfo::exists(path),
                     qPrintable(path + QStringLiteral(" is missing (cups, cups-pdf)")));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils) is not installed");

        if (!SchedulerRunning()) {
            QDir().mkpath(QStringLiteral("/run/cups"));
            // In the foreground, so that this test holds the scheduler's process and ends it.
            cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            cupsd_.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f")});
            QVERIFY2(cupsd_.waitForStarted(10000), "cupsd does not start");
            startedScheduler_ = true;
            QElapsedTimer t;
            t.start();
            while (!SchedulerRunning() && t.elapsed() < 20000) QTest::qWait(200);
            QVERIFY2(SchedulerRunning(), "cupsd does not answer");
        }
        const Run d = Command(QStringLiteral("lpstat"), {QStringLiteral("-d")});
        static const QRegularExpression destination(QStringLiteral("destination: (\\S+)"));
        previousDefault_ = destination.match(d.out).captured(1);
        addedQueue_ = Command(QStringLiteral("lpstat"), {QStringLiteral("-p"), kQueue}).code != 0;
        // cups-pdf takes PostScript. Ghostscript, the queue's usual converter from the PDF
        // that Qt sends, keeps the glyphs but loses which letters they are, so the file
        // would read back as symbols; pdftocairo keeps the text readable.
        const Run add =
            Command(QStringLiteral("lpadmin"), {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", kPpd, "-o",
                                                "pdftops-renderer-default=pdftocairo"});
        QVERIFY2(add.code == 0, qPrintable(add.out));
        const Run def = Command(QStringLiteral("lpadmin"), {"-d", kQueue});
        QVERIFY2(def.code == 0, qPrintable(def.out));
    }

    void cleanupTestCase() {
        if (addedQueue_) {
            Command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kQueue});
        } else {
            Command(QStringLiteral("lpadmin"), {"-p", kQueue, "-R", "pdftops-renderer-default"});
            if (!previousDefault_.isEmpty() && previousDefault_ != kQueue)
                Command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), previousDefault_});
        }
        if (startedScheduler_ && cupsd_.state() != QProcess::NotRunning) {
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
        w.SetCaption(QStringLiteral("Runic Cross"));
        const QList<int> runes{0, 25, 2, 26, 3, 27};
        for (int p = 0; p < runes.size(); ++p) w.State().runes[p] = static_cast<RuneState>(runes[p]);
        w.DisplaySpread();
        w.State().shown = 1;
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
        QFile::remove(produced);
    }
};

QTEST_MAIN(TestPrintCups)
#include "test_print_cups.moc"
