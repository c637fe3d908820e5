// Printing a spread: the print summary dialog, the page layout and the printout, printed to
// PDF files and read back with pdftotext.
#include "mainwindow_fixture.h"
#include "pdf_text.h"
#include "records/printsummary.h"
#include "records/prnspread.h"
#include "test_helpers.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <unistd.h>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// The captions the labels of a newly made page carry, in the order Labels() hands them out.
// pageDesignState compares the whole list, so the order counts; printout goes through it to check
// that no printed line still shows a design text.
const QStringList kDesignTexts = {"Title",     "Print Summary", "Position",
                                  "RuneName1", "Meaning 1",     "Interpretation 1 Autosize"};

// A printer that writes a PDF file, counting how often the printout asks for one.
struct PrintFixture : MainWindowFixture {
    // Removes its folder and the PDF in it when the fixture goes, so a check that a file does not
    // exist starts from an empty folder in each test.
    QTemporaryDir dir;
    QString pdf;
    // Counts calls of the printer source set in makePrinting. A value of 0 shows that printing
    // stopped before it asked for a printer; a test that puts in its own source no longer moves
    // this counter.
    int printersMade = 0;
    int modalRuns = 0;
    std::function<void(PrintSummary&)> answer; // what the user does in the dialog

    // Makes the main window and then replaces two hooks, the printer source and the modal runner,
    // with lambdas that hold this fixture's address. The fixture must therefore stay where it is
    // and outlive every print; the destructor takes the printer source back.
    RuneMain& makePrinting() {
        RuneMain& w = make();
        pdf = dir.filePath(QStringLiteral("spread.pdf"));
        // Every printer from here writes to the same path, so a second printout replaces the
        // first. Tests that print twice read the pages before they print again.
        PrinterSource() = [this] {
            ++printersMade;
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        };
        // Stands in for the dialog's own event loop: the dialog is only shown, the answer acts on
        // it at once, and the result is read after that. With no answer set, or for a dialog of
        // another type, the result is what the dialog holds already.
        Seams().runModal = [this](QDialog* d) {
            ++modalRuns;
            d->show();
            if (auto* s = qobject_cast<PrintSummary*>(d); s && answer) answer(*s);
            return d->result();
        };
        return w;
    }

    // The runes cast under the caption; the answer of "Yes or No" does not fade in.
    void showSpread(const QString& caption, const QList<int>& runes) {
        window->SetCaption(caption);
        QVERIFY(CastRunes(*window, std::vector<int>(runes.begin(), runes.end())));
        MainControls(*window).TimerYesNo->stop();
    }

    // Prints through File > Print Spread, answering the dialog with a summary and a button.
    void print(const QString& summary, int button) {
        // Captures by value, because the lambda stays in the fixture after this call returns.
        // Button 1 is OK, 2 is No Summary and any other number is Cancel Print.
        answer = [summary, button](PrintSummary& d) {
            d.Text1->insertPlainText(summary);
            QPushButton* b = button == 1 ? d.Command1 : button == 2 ? d.Command2 : d.Command3;
            QTest::mouseClick(b, Qt::LeftButton);
        };
        window->mnuPrint_Click();
    }

    // Runs before the window and the folder are destroyed. The printer source would otherwise keep
    // a lambda pointing at a dead fixture, and a page window left loaded would make a later test's
    // PrnSpreadLoaded() check fail.
    ~PrintFixture() {
        ResetPrinterSource();
        UnloadPrnSpread();
    }
};

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    // --- The page layout ------------------------------------------------------------------

    void pageDesignState() {
        const PrnSpread page;
        QStringList texts;
        for (const PageLabel* l : page.Labels()) {
            texts << l->caption;
            QVERIFY2(l->visible, qPrintable(l->name));
            QCOMPARE(l->font().family(), QStringLiteral("Times New Roman"));
        }
        QCOMPARE(texts, kDesignTexts);
        // The four numbers are left, top, width and height in twips, 1440 to the inch. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(page.lblTitle.place, (TwipsRect{30, 1035, 11400, 570}));
        QCOMPARE(page.lblPrintSummary.place, (TwipsRect{1140, 1695, 9180, 285}));
        QCOMPARE(page.lblInt1.place, (TwipsRect{1140, 6135, 9180, 330}));
        // The page is laid out with one unit to a twip, so the font's pixel size is its height in
        // twips: 20.25 points times 20 is 405.
        QCOMPARE(page.lblRuneName1.font().pixelSize(), 405); // 20.25 point in twips
        QVERIFY(page.lblRuneName1.font().bold() && page.lblRuneName1.font().italic());
        QVERIFY(page.lblMean1.font().bold() && !page.lblMean1.font().italic());
    }

    // The two growing labels keep their top and width and take the height their text needs;
    // the labels below them stay where they are.
    void growingLabels() {
        PrnSpread page;
        // Taken before any caption changes. rect() is worked out from the present caption, while
        // place keeps the design position, so only rect() can show whether a neighbour has moved.
        const TwipsRect posBefore = page.lblPos.rect();
        page.lblPrintSummary.caption = QStringLiteral("One line");
        const TwipsRect oneLine = page.lblPrintSummary.rect();
        page.lblPrintSummary.caption = QStringLiteral("First\r\nSecond\r\nThird\r\nFourth");
        const TwipsRect fourLines = page.lblPrintSummary.rect();
        QCOMPARE(fourLines.top, 1695);
        QCOMPARE(fourLines.width, 9180);
        // Four lines need to reach only three times the height of one, which keeps the check free
        // of exact font metrics.
        QVERIFY2(fourLines.height >= 3 * oneLine.height, qPrintable(QString::number(fourLines.height)));
        QCOMPARE(page.lblPos.rect(), posBefore);

        // 600 characters without a line break, so all growth here comes from wrapping at the
        // label's width. The label must pass three times its design height of 330, that is 990
        // twips.
        page.lblInt1.caption = QStringLiteral("word ").repeated(120);
        const TwipsRect wrapped = page.lblInt1.rect();
        QCOMPARE(wrapped.top, 6135);
        QVERIFY(wrapped.height > 3 * 330);
    }

    // A word wider than its line (a web address, a row of letters) is broken where it must be,
    // so that no text runs off the paper; ordinary words still wrap between words.
    // clang-format off
    void longWordsStayOnThePage_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // No spaces at all, so wrapping between words cannot help and the row passes only if the
        // word itself is broken.
        const QString letters = QString(200, QLatin1Char('m'));
        const QString address = QStringLiteral("See https://example.org/readings/") +
                                QString(150, QLatin1Char('w')) + "/index.html";
        QTest::newRow("summary, 200 letters") << "lblPrintSummary" << letters;
        QTest::newRow("summary, an address after words") << "lblPrintSummary" << address;
        QTest::newRow("interpretation, 200 letters") << "lblInt1" << letters;
        QTest::newRow("interpretation, words and an address")
            << "lblInt1" << QStringLiteral("The reading goes on at length. ").repeated(5) + address;
    }
    // clang-format on
    void longWordsStayOnThePage() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        PrnSpread page;
        // A reference, so that the caption set next lands on the page that is drawn. Any name
        // other than lblInt1 picks the summary label.
        PageLabel& l = label == QLatin1String("lblInt1") ? page.lblInt1 : page.lblPrintSummary;
        l.caption = text;
        // The page drawn at a tenth of its size onto a larger green sheet: no ink lies beside
        // or below the white page.
        const double scale = 0.1;
        const QRect paper(0, 0, int(PrnSpread::PageWidth * scale), int(PrnSpread::PageHeight * scale));
        // Three pages wide and two high, with the paper in the top left corner. Text that overran
        // would land on the green part, where it can be seen, and not be cut off at the edge of
        // the image.
        QImage sheet(paper.width() * 3, paper.height() * 2, QImage::Format_RGB32);
        sheet.fill(Qt::green);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&sheet);
            RenderPage(page, painter, QRectF(paper));
        }
        // Starts as a null rectangle, and uniting that with a pixel gives the pixel. It grows into
        // the box around all stray ink, which the failure message reports, and stays empty if
        // there is none.
        QRect ink;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                if (!paper.contains(x, y) && sheet.pixel(x, y) != QColor(Qt::green).rgb())
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(ink.isEmpty(), qPrintable(QStringLiteral("ink off the page at %1,%2 to %3,%4")
                                               .arg(ink.left())
                                               .arg(ink.top())
                                               .arg(ink.right())
                                               .arg(ink.bottom())));
        // The label grows downwards over the lines the broken word takes, still on the page.
        const TwipsRect r = l.rect();
        QVERIFY(r.height > 2 * l.place.height);
        QVERIFY(r.top + r.height <= PrnSpread::PageHeight);
    }

    // --- The printout -----------------------------------------------------------------------

    // clang-format off
    void printout_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<int>>("runes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("positions"); // per page; empty for a single-rune spread
        QTest::addColumn<QList<int>>("pageRunes");  // the rune state each page reads
        QTest::newRow("Odins Rune") << "Odins Rune" << QList<int>{12} << "Odins Rune" << QStringList{""}
                                    << QList<int>{12};
        QTest::newRow("Yes or No") << "Yes or No" << QList<int>{25} << "Yes or No" << QStringList{""}
                                   << QList<int>{25};
        QTest::newRow("initial caption")
            << "Tessivar" << QList<int>{3} << "Tessivar" << QStringList{""} << QList<int>{3};
        QTest::newRow("Three Rune") << "Three Rune Spread" << QList<int>{0, 1, 2} << "Three Rune Spread"
                                    << QStringList{"Action", "Challenge", "Overview"} << QList<int>{2, 1, 0};
        QTest::newRow("Five Rune") << "Five Rune Spread" << QList<int>{7, 8, 9, 10, 11} << "Five Rune Spread"
                                   << QStringList{"Outcome", "Sacrifice", "Action", "Challenge", "Overview"}
                                   << QList<int>{11, 10, 9, 8, 7};
        QTest::newRow("Rectification")
            << "Rectification Spread" << QList<int>{7, 8, 9, 10, 11} << "Rectification Spread"
            << QStringList{"Knowledge", "Expectations", "Corrections", "Thoughts", "Overview"}
            << QList<int>{11, 10, 9, 8, 7};
        QTest::newRow("Runic Cross reversed")
            << "Runic Cross" << QList<int>{25, 26, 27, 28, 29, 30} << "Runic Cross Spread"
            << QStringList{"Outcome", "Challenge", "Foundation", "Future", "Past", "Now"}
            << QList<int>{30, 29, 28, 27, 25, 26};
        QTest::newRow("Three Life") << "Three Life Spread" << QList<int>{13, 14, 15, 16, 17}
                                    << "Three Life Spread"
                                    << QStringList{"Future Incarnation", "Past Incarnation",
                                                   "Future in This Life", "Present", "Birth and Childhood"}
                                    << QList<int>{17, 16, 15, 14, 13};
        // A damaged value reads nothing: that page repeats the page before it.
        QTest::newRow("damaged position")
            << "Three Rune Spread" << QList<int>{0, 99, 5} << "Three Rune Spread"
            << QStringList{"Action", "Challenge", "Overview"} << QList<int>{5, 5, 0};
    }
    // clang-format on
    void printout() {
        QVERIFY2(HavePdfToText(), "pdftotext (poppler-utils) is not installed");
        QFETCH(QString, caption);
        QFETCH(QList<int>, runes);
        QFETCH(QString, title);
        QFETCH(QStringList, positions);
        QFETCH(QList<int>, pageRunes);
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        const MainControls c(w);
        // A value that is no rune comes from a damaged file, loaded with its description pinned;
        // a cast spread is pinned by opening the Spread menu.
        if (std::all_of(runes.begin(), runes.end(), IsRuneState)) {
            f.showSpread(caption, runes);
            w.mnuSpread_Click();
        } else {
            QVERIFY(f.load(caption, std::vector<int>(runes.begin(), runes.end()), QStringLiteral("damaged")));
        }
        QCOMPARE(w.State().hoverLock, std::int16_t(10));
        const auto runesBefore = w.State().runes;
        const QString summary = QStringLiteral("Whether to take the northern road");
        f.print(summary, 1);

        const QStringList pages = PdfPages(f.pdf);
        QCOMPARE(pages.size(), positions.size());
        for (int i = 0; i < pages.size(); ++i) {
            const QStringList lines = Lines(pages[i]);
            const int s = pageRunes[i];
            // Title, the summary on the last page only, the position line, name and keyword.
            const bool last = i == pages.size() - 1;
            QStringList head{title};
            if (last) head << summary;
            if (!positions[i].isEmpty()) head << positions[i];
            head << RuneNames[s] << RuneKeywords[s];
            QCOMPARE(lines.mid(0, head.size()), head);
            QCOMPARE(lines.contains(summary), last);
            QVERIFY2(pages[i].simplified().contains(RuneInterpretations[s].simplified()),
                     qPrintable(pages[i]));
            for (const QString& design : kDesignTexts) QVERIFY2(!lines.contains(design), qPrintable(design));
        }

        // Afterwards the panel is closed and no position is highlighted; the rest stays.
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QVERIFY(!RuneMain::Shown(c.lblRuneName));
        if (const SpreadDefinition* spread = SpreadOf(caption))
            for (const auto& p : spread->positions)
                if (!p.label.isEmpty()) QCOMPARE(c.Label(p.label)->foreColor(), spread->base);
        QCOMPARE(w.State().hoverLock, std::int16_t(10));
        QCOMPARE(w.Caption(), caption);
        QVERIFY(w.State().runes == runesBefore);
        QVERIFY(!PrnSpreadLoaded());
        QCOMPARE(f.messages, QStringList());
    }

    // A summary keeps its line breaks on paper; No Summary prints none of what was typed, and
    // OK with an empty box prints exactly what No Summary prints.
    void summaryOnPaper() {
        QVERIFY2(HavePdfToText(), "pdftotext (poppler-utils) is not installed");
        PrintFixture f;
        f.makePrinting();
        f.showSpread(QStringLiteral("Three Rune Spread"), {4, 5, 6});

        f.print(QStringLiteral("First line of the question\nSecond line of it"), 1);
        QStringList pages = PdfPages(f.pdf);
        QCOMPARE(pages.size(), 3);
        QStringList last = Lines(pages[2]);
        const int first = last.indexOf(QStringLiteral("First line of the question"));
        QVERIFY2(first >= 0, qPrintable(pages[2]));
        QCOMPARE(last.value(first + 1), QStringLiteral("Second line of it"));

        f.print(QStringLiteral("Typed but not wanted"), 2);
        const QStringList noSummary = PdfPages(f.pdf);
        QCOMPARE(noSummary.size(), 3);
        for (const QString& page : noSummary) QVERIFY(!page.contains(QStringLiteral("Typed but not wanted")));

        f.print(QString(), 1);
        QCOMPARE(PdfPages(f.pdf), noSummary);
        QCOMPARE(f.messages, QStringList());
    }

    // A long summary on paper: every line of it is printed once and in order, on the page
    // and where it does not fit there on further sheets under the title; the reading follows
    // it, nothing is printed over anything else, and nothing runs past the sheet. A summary
    // that fits leaves the reading where the page places it.
    // clang-format off
    void longSummary_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<int>>("runes");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("summaryPage"); // the spread's page that carries the summary
        QTest::addColumn<int>("reading");     // the rune that page reads
        QTest::newRow("Odins Rune, 3 lines") << "Odins Rune" << QList<int>{12} << 3 << 0 << 12;
        QTest::newRow("Odins Rune, 12 lines") << "Odins Rune" << QList<int>{12} << 12 << 0 << 12;
        QTest::newRow("Odins Rune, 55 lines") << "Odins Rune" << QList<int>{12} << 55 << 0 << 12;
        QTest::newRow("Odins Rune, 80 lines") << "Odins Rune" << QList<int>{24} << 80 << 0 << 24;
        QTest::newRow("Three Rune, 60 lines") << "Three Rune Spread" << QList<int>{4, 5, 31} << 60 << 2 << 4;
        QTest::newRow("Runic Cross, 20 lines") << "Runic Cross" << QList<int>{1, 2, 3, 4, 5, 6} << 20 << 5 << 2;
    }
    // clang-format on
    void longSummary() {
        QVERIFY2(HavePdfToText(), "pdftotext (poppler-utils) is not installed");
        QFETCH(QString, caption);
        QFETCH(QList<int>, runes);
        QFETCH(int, lines);
        QFETCH(int, summaryPage);
        QFETCH(int, reading);
        QStringList summary;
        for (int i = 1; i <= lines; ++i) summary << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(summary.join(QLatin1Char('\n')).size() < PrintSummary::MaxSummaryLength);
        PrintFixture f;
        f.makePrinting();
        f.showSpread(caption, runes);
        f.print(QString(), 2);
        const QList<PdfPage> plain = PdfWords(f.pdf);
        f.print(summary.join(QLatin1Char('\n')), 1);
        const QList<PdfPage> pages = PdfWords(f.pdf);
        QVERIFY(pages.size() >= plain.size());
        QCOMPARE(f.messages, QStringList());

        // The summary's words, page by page in print order, are its lines in order, once each.
        QStringList printed;
        int lastSummaryPage = -1;
        for (int i = 0; i < pages.size(); ++i)
            for (const PdfWord& w : pages[i].words)
                if (summary.contains(w.text)) {
                    printed << w.text;
                    lastSummaryPage = i;
                }
        QCOMPARE(printed, summary);
        // The pages before the summary's are as they were; the summary's page and the sheets
        // after it carry the spread's title, and the last of them the reading.
        for (int i = 0; i < summaryPage; ++i) QCOMPARE(pages[i].words.size(), plain[i].words.size());
        const QString title = plain[summaryPage].words.first().text;
        for (int i = summaryPage; i < pages.size(); ++i) QCOMPARE(pages[i].words.first().text, title);
        // The reading comes last: on the sheet where the summary ends, or on the one after it.
        QVERIFY(lastSummaryPage == pages.size() - 1 || lastSummaryPage == pages.size() - 2);
        QStringList lastWords;
        for (const PdfWord& w : pages.last().words) lastWords << w.text;
        const QString name = RuneNames[reading];
        QVERIFY2(lastWords.contains(name), qPrintable(lastWords.join(QLatin1Char(' '))));
        QVERIFY(lastWords.join(QLatin1Char(' ')).contains(RuneKeywords[reading]));

        for (int i = 0; i < pages.size(); ++i) {
            const QList<PdfWord>& words = pages[i].words;
            for (int a = 0; a < words.size(); ++a) {
                // On the sheet: the page image fills the paper's width, and no word runs past
                // its foot.
                const double foot = pages[i].size.width() * PrnSpread::PageHeight / PrnSpread::PageWidth;
                QVERIFY2(QRectF(QPointF(0, 0), pages[i].size).contains(words[a].box) &&
                             words[a].box.bottom() < foot,
                         qPrintable(words[a].text));
                for (int b = a + 1; b < words.size(); ++b) {
                    const QRectF both = words[a].box.intersected(words[b].box);
                    QVERIFY2(both.width() < 0.5 || both.height() < 0.5,
                             qPrintable(QStringLiteral("page %1: \"%2\" over \"%3\"")
                                            .arg(i + 1)
                                            .arg(words[a].text, words[b].text)));
                }
            }
        }
        // The reading follows the summary on its sheet: every word of it lies below the
        // summary's last line there.
        const PdfPage& last = pages.last();
        double summaryFoot = 0;
        for (const PdfWord& w : last.words)
            if (summary.contains(w.text)) summaryFoot = std::max(summaryFoot, w.box.bottom());
        bool pastSummary = false;
        for (const PdfWord& w : last.words) {
            if (w.text == name) pastSummary = true;
            if (pastSummary) QVERIFY2(w.box.top() >= summaryFoot, qPrintable(w.text));
        }
        if (lines <= 3) {
            // Where the summary fits, the reading stands where it stands without one.
            const QList<PdfWord>& without = plain[summaryPage].words;
            const QList<PdfWord>& with = pages[summaryPage].words;
            QCOMPARE(with.size(), without.size() + lines);
            QCOMPARE(with.last().box, without.last().box);
        }
    }

    // Every printout starts from the page's design state: after a spread whose first pages
    // hide the summary, a single-rune spread shows it again and hides its position line.
    void secondPrintoutStartsAfresh() {
        QVERIFY2(HavePdfToText(), "pdftotext (poppler-utils) is not installed");
        PrintFixture f;
        f.makePrinting();
        f.showSpread(QStringLiteral("Runic Cross"), {1, 2, 3, 4, 5, 6});
        f.print(QStringLiteral("The first question"), 1);
        QCOMPARE(PdfPages(f.pdf).size(), 6);

        f.showSpread(QStringLiteral("Odins Rune"), {9});
        f.print(QStringLiteral("The second question"), 1);
        const QStringList pages = PdfPages(f.pdf);
        QCOMPARE(pages.size(), 1);
        const QStringList lines = Lines(pages[0]);
        // Four lines in direct succession: with the summary followed at once by the rune name, no
        // position line can have been printed between them.
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{"Odins Rune", "The second question", RuneNames[9], RuneKeywords[9]}));
        QVERIFY(!lines.contains(QStringLiteral("The first question")));
    }

    // Cancel Print, Esc and the close box print nothing and leave the page window alone; the
    // reading panel, the help texts and the highlight go all the same.
    // clang-format off
    void cancelPrintsNothing_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel Print") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    // clang-format on
    void cancelPrintsNothing() {
        QFETCH(int, how);
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        const MainControls c(w);
        f.showSpread(QStringLiteral("Runic Cross"), {1, 2, 3, 4, 5, 6});
        w.Item(QStringLiteral("mnuInsRuneCross"))->trigger();
        w.ShowPositionReading(ReaderOfImage(QStringLiteral("imgRcNow"))->reader);
        c.Label(QStringLiteral("lblRcNow"))->setForeColor(Colors::Red);
        QVERIFY(RuneMain::Shown(c.TextBox(QStringLiteral("txtHelpRuneCross"))));
        bool closed = false;
        f.answer = [how, &closed](PrintSummary& d) {
            d.Text1->insertPlainText(QStringLiteral("never printed"));
            if (how == 0) QTest::mouseClick(d.Command3, Qt::LeftButton);
            if (how == 1) QTest::keyClick(d.Text1, Qt::Key_Escape);
            if (how == 2) d.close();
            closed = !d.isVisible();
        };
        w.mnuPrint_Click();
        QCOMPARE(f.modalRuns, 1);
        QVERIFY(closed);
        QCOMPARE(f.printersMade, 0);
        QVERIFY(!QFile::exists(f.pdf));
        QVERIFY(!PrnSpreadLoaded());
        QVERIFY(!RuneMain::Shown(c.Picture1));
        QVERIFY(!RuneMain::Shown(c.TextBox(QStringLiteral("txtHelpRuneCross"))));
        QCOMPARE(c.Label(QStringLiteral("lblRcNow"))->foreColor(), Colors::Green);
        QCOMPARE(f.messages, QStringList());
    }

    void refusedWithoutSpread() {
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        w.SetCaption(QStringLiteral("Runic Cross"));
        w.mnuPrint_Click();
        QCOMPARE(f.messages, QStringList{"You have to Cast the Runes First!"});
        QCOMPARE(f.modalRuns, 0);
        QCOMPARE(f.printersMade, 0);
    }

    // A caption that names no spread (from a loaded file) opens the dialog and prints nothing.
    void captionWithoutSpread() {
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        f.showSpread(QStringLiteral("My own spread"), {1, 2, 3});
        f.print(QStringLiteral("a summary"), 1);
        QCOMPARE(f.modalRuns, 1);
        QCOMPARE(f.printersMade, 0);
        QVERIFY(!QFile::exists(f.pdf));
        QVERIFY(!PrnSpreadLoaded());
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(w.Caption(), QStringLiteral("My own spread"));
    }

    // Without a printer, or with one that cannot take the job, the user is told so, no reader
    // runs, the dialog closes and the main window keeps its spread.
    // clang-format off
    void printerMissingOrFailing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer at all") << 0 << NoPrinterMessage;
        QTest::newRow("printer without queue or file") << 1 << NoPrinterMessage;
        QTest::newRow("system default, none installed") << 2 << NoPrinterMessage;
        QTest::newRow("file that cannot be written") << 3 << PrintFailedMessage;
    }
    // clang-format on
    void printerMissingOrFailing() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList());
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        const MainControls c(w);
        const QString unwritable = f.dir.filePath(QStringLiteral("missing-folder/spread.pdf"));
        PrinterSource() = [kind, unwritable]() -> std::unique_ptr<QPrinter> {
            if (kind == 0) return nullptr;
            if (kind == 2) return DefaultPrinter();
            auto p = std::make_unique<QPrinter>();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(kind == 3 ? unwritable : QString());
            return p;
        };
        f.showSpread(QStringLiteral("Three Rune Spread"), {1, 2, 3});
        c.lblRuneName->setText(QStringLiteral("before printing"));
        bool stillOpen = true;
        f.answer = [&stillOpen](PrintSummary& d) {
            QTest::mouseClick(d.Command1, Qt::LeftButton);
            stillOpen = d.isVisible();
        };
        w.mnuPrint_Click();
        QCOMPARE(f.messages, QStringList{message});
        QVERIFY(!stillOpen);
        QVERIFY(!PrnSpreadLoaded());
        QCOMPARE(c.lblRuneName->text(), QStringLiteral("before printing"));
        QCOMPARE(w.State().shown, std::int16_t(1));
        QVERIFY(RuneMain::Shown(c.Image(QStringLiteral("imgThrRuneOvr"))));
        QVERIFY(!QFile::exists(unwritable));
    }

    // --- The dialog ---------------------------------------------------------------------------

    void dialogShape() {
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        PrintSummary d(w);
        QCOMPARE(d.objectName(), QStringLiteral("PrintSummary"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Rune Spread Summary"));
        const Qt::WindowFlags flags = d.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        d.show();
        // The size includes the window frame. At 15 twips to a pixel, 7260 by 3585 twips is 484 by
        // 239 pixels.
        QCOMPARE(d.frameGeometry().size(), TwipsRect({0, 0, 7260, 3585}).toPixels().size());
        // Equal limits mean that the user cannot resize the dialog.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        const QPoint centred(TwipsToPixels((RuneMain::ScreenWidth() - 7260) / 2),
                             TwipsToPixels((RuneMain::ScreenHeight() - 3585) / 2));
        QCOMPARE(d.frameGeometry().topLeft(), centred);

        QCOMPARE(d.Text1->objectName(), QStringLiteral("Text1"));
        QCOMPARE(d.Text1->twips(), (TwipsRect{135, 285, 6945, 1140}));
        QCOMPARE(d.Text1->palette().color(QPalette::Base), QColor(138, 193, 234));
        QCOMPARE(d.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(d.Text1->toPlainText().isEmpty());
        QCOMPARE(d.Label1->twips(), (TwipsRect{135, 1770, 5625, 1230}));
        QCOMPARE(d.Label1->text().size(), 393);
        QVERIFY(!d.Label1->text().endsWith(QLatin1Char('\n')));
        QVERIFY(d.Label1->wordWrap());
        const QList<std::pair<QPushButton*, QString>> buttons = {
            {d.Command1, "OK"}, {d.Command2, "No Summary"}, {d.Command3, "Cancel Print"}};
        for (const auto& [b, caption] : buttons) {
            QCOMPARE(b->text(), caption);
            // A default or auto-default button would take the Enter key, which has to stay free
            // for line breaks in the text box.
            QVERIFY(!b->isDefault() && !b->autoDefault());
            QCOMPARE(b->geometry().height(), TwipsToPixels(330));
        }
        QCOMPARE(d.Command3->geometry().topLeft(), QPoint(TwipsToPixels(6015), TwipsToPixels(3090)));

        // Enter in the box starts a new line and prints nothing.
        d.Text1->setFocus();
        QTest::keyClicks(d.Text1, QStringLiteral("one"));
        QTest::keyClick(d.Text1, Qt::Key_Return);
        QTest::keyClicks(d.Text1, QStringLiteral("two"));
        QCOMPARE(d.Text1->toPlainText(), QStringLiteral("one\ntwo"));
        QVERIFY(d.isVisible());
        QCOMPARE(f.printersMade, 0);
    }

    // The reading panel's picture lies unscaled at the left and again 4200 twips on.
    void background() {
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        const MainControls c(w);
        QImage tile(280, 380, QImage::Format_RGB32);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, qRgb(x % 256, y % 256, 77));
        c.imgReadBak->setPicture(QPixmap::fromImage(tile));
        PrintSummary d(w);
        d.show();
        const QImage shot = d.grab().toImage();
        QVERIFY(shot.width() >= 470);
        for (const QPoint p : {QPoint(3, 5), QPoint(120, 10), QPoint(185, 3)}) {
            QCOMPARE(shot.pixel(p), tile.pixel(p));
            QCOMPARE(shot.pixel(p + QPoint(280, 0)), tile.pixel(p));
        }
        QCOMPARE(shot.pixel(279, 3), tile.pixel(279, 3));
    }

    // The box takes 400 characters. Typing the 400th says so once; what comes after is
    // refused silently; making room and typing again says so again.
    void typingUpToTheLimit() {
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        PrintSummary d(w);
        d.show();
        QTest::keyClicks(d.Text1, QString(399, QLatin1Char('a')));
        QCOMPARE(f.messages, QStringList());
        QTest::keyClick(d.Text1, Qt::Key_B);
        // The character that fills the box is kept and reported: the b is still there in the text
        // compared below.
        QCOMPARE(f.messages, QStringList{"Maximum amount of Text for Print Summary"});
        QTest::keyClick(d.Text1, Qt::Key_C);
        // A line break counts as a character too, so in a full box it is refused like the letter
        // before it.
        QTest::keyClick(d.Text1, Qt::Key_Return);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(d.Text1->toPlainText(), QString(399, QLatin1Char('a')) + QLatin1Char('b'));
        QTest::keyClick(d.Text1, Qt::Key_Backspace);
        QCOMPARE(d.Text1->toPlainText().size(), 399);
        QCOMPARE(f.messages.size(), 1);
        QTest::keyClick(d.Text1, Qt::Key_D);
        QCOMPARE(f.messages.size(), 2);
        QVERIFY(d.Text1->toPlainText().endsWith(QLatin1Char('d')));
        QVERIFY(d.isVisible());
    }

    // Pasted text goes in only as far as it fits, where it was pasted.
    // clang-format off
    void pastingIsCut_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("messages");
        const QString x500 = QString(500, QLatin1Char('x'));
        QTest::newRow("long paste into an empty box") << "" << 0 << 500 << x500.left(400) << 1;
        // Three characters are there, which leaves room for 397 of the 450. They go in at the
        // cursor, after the a, and bc stays behind them: 1 + 397 + 2 = 400.
        QTest::newRow("long paste in the middle") << "abc" << 1 << 450 << "a" + x500.left(397) + "bc" << 1;
        // Nothing is cut here, yet the message comes, because it depends on the box becoming full
        // and not on text being lost.
        QTest::newRow("exactly 400") << "" << 0 << 400 << x500.left(400) << 1;
        QTest::newRow("short paste") << "abc" << 3 << 100 << "abc" + x500.left(100) << 0;
    }
    // clang-format on
    void pastingIsCut() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(int, pasted);
        QFETCH(QString, after);
        QFETCH(int, messages);
        PrintFixture f;
        RuneMain& w = f.makePrinting();
        PrintSummary d(w);
        d.show();
        d.Text1->insertPlainText(before);
        // textCursor() returns a copy, so moving it does nothing until it is set back on the box.
        QTextCursor c = d.Text1->textCursor();
        c.setPosition(cursor);
        d.Text1->setTextCursor(c);
        d.Text1->insertPlainText(QString(pasted, QLatin1Char('x')));
        QCOMPARE(d.Text1->toPlainText(), after);
        QCOMPARE(f.messages.size(), messages);
        // first() must not be called on an empty list, so the row without a message stops at the
        // count.
        if (messages)
            QCOMPARE(f.messages.first(), QStringLiteral("Maximum amount of Text for Print Summary"));
    }
};

// The printers these tests see are the ones they make: the print scheduler is looked for on
// a socket in an empty folder of the test's own, where none listens, whatever queues and
// default printer the machine has. Set before the application, before anything asks.
int main(int argc, char** argv) {
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/tessivar-no-printers-XXXXXX";
    if (!mkdtemp(folder.data())) return 1;
    setenv("CUPS_SERVER", (folder + "/cups.sock").constData(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    int result = 0;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        TestPrint test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    rmdir(folder.constData());
    return result;
}
#include "test_print.moc"
