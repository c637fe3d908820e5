#pragma once
// The printed page of a spread. PrnSpread is the page as a plain layout: six labels with
// their texts, visibility and places in twips on a white page of 11490 x 9945 twips. The
// printout fills the labels page by page and renders each state onto the printer, drawing
// the texts as text so that the printed file stays searchable.
#include "casting/spreadpositions.h"
#include "casting/twips.h"

#include <QFont>
#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QRectF;
class QTextLayout;

namespace tessivar {

// One label of the page.
struct PageLabel {
    QString name;
    QString caption; // line breaks in either stored (CR LF) or shown form
    bool visible = true;
    TwipsRect place; // the design place; a growing label's height follows its caption
    double points = 12;
    bool bold = false;
    bool italic = false;
    bool centred = false;
    bool grows = false; // wraps at its fixed width and grows downwards to fit

    // "Times New Roman" at the label's size, measured in twips (20 to a point).
    QFont font() const;
    // The place the label takes with its present caption.
    TwipsRect rect() const;
    // Lays the caption out at the label's width as it is printed: lines break between words,
    // and inside a word only where that word alone is wider than the line, so no text runs
    // past the label's right edge. Returns the height the lines take.
    double layOut(QTextLayout& layout) const;
};

class PrnSpread {
public:
    static constexpr int PageWidth = 11490;
    static constexpr int PageHeight = 9945;

    PrnSpread(); // the design state

    PageLabel lblTitle;
    PageLabel lblPrintSummary;
    PageLabel lblPos;
    PageLabel lblRuneName1;
    PageLabel lblMean1;
    PageLabel lblInt1;

    std::array<const PageLabel*, 6> Labels() const;
};

// The page window of a printout: it comes into being, in its design state, when the
// summary is set and is disposed of when the printout ends.
PrnSpread& PrnSpreadWindow();
bool PrnSpreadLoaded();
void UnloadPrnSpread();

// A sheet of paper of a printed page: the labels on it, each with the lines of its text
// that the sheet holds and where the first of them stands, in twips.
struct SheetPart {
    const PageLabel* label = nullptr;
    int firstLine = 0;
    int lineCount = -1; // -1: every line from the first on
    QPointF at;
};
using Sheet = std::vector<SheetPart>;

// The sheets a page takes. Most pages are one sheet, laid out as the page places its labels.
// A summary that grows into the labels below it moves them down as far as it needs, and what
// then does not fit on the sheet goes on a further sheet under the page's title: the rest of
// the summary, then the labels below it.
std::vector<Sheet> PageSheets(const PrnSpread& page);
// The bottom edge that no text of a sheet passes, in twips.
inline constexpr int SheetTextBottom = PrnSpread::PageHeight - 285;

// Draws a sheet, scaled into target (in the painter's coordinates).
void RenderSheet(const Sheet& sheet, QPainter& painter, const QRectF& target);
// Draws the first sheet of the page as it stands: the whole page, for every page whose
// summary fits on it.
void RenderPage(const PrnSpread& page, QPainter& painter, const QRectF& target);
// Where the page goes on a paper's printable area of the given size: as large as fits
// with its proportions kept, centred across the width and at the top.
QRectF FitPageRect(const QRectF& printable);

// One page of a printout: the reader that fills the reading panel for it and the
// position line (empty for the single page of a single-rune spread).
struct PrintPage {
    Reader reader;
    QString position;
};

struct PrintPlan {
    QString title;
    std::vector<PrintPage> pages; // in print order; empty for a caption that names no spread
    bool singleRune = false;
};

// The pages the printout of the spread named by a caption consists of.
PrintPlan PrintPlanOf(const QString& caption);

// Where printed pages go: the system's default printer, unless a test puts in its own
// (a PDF file, say). A null printer means there is none.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
PrinterFactory& PrinterSource();
void ResetPrinterSource();
std::unique_ptr<QPrinter> DefaultPrinter();
// True when a printer can take pages: it names a print queue or writes a file.
bool PrinterUsable(const QPrinter* printer);

// The messages of a printout that cannot go ahead.
inline const QString NoPrinterMessage = QStringLiteral(
    "No printer is installed.\n\nInstall a printer in the system settings and then print the spread again.");
inline const QString PrintFailedMessage = QStringLiteral(
    "The spread could not be printed.\n\nCheck that the printer is switched on and ready, and then print "
    "the spread again.");

// Sends pages one after another as one print job.
class PageJob {
public:
    explicit PageJob(QPrinter& printer);
    ~PageJob();
    PageJob(const PageJob&) = delete;
    PageJob& operator=(const PageJob&) = delete;

    bool Begin(); // false when the printer cannot be opened
    // Sends every sheet of the page; false when the printer refuses one.
    bool PrintPage(const PrnSpread& page);
    bool End(); // false when the job as a whole failed

private:
    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
};

} // namespace tessivar
