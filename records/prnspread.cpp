/*
 * Lays out a spread's printed page in twips, splits it into sheets and sends them to a printer. A
 * caller fills the captions of the one shared PrnSpread; PageSheets measures them through
 * PageLabel::layOut and returns parts that point back into the page, and RenderSheet lays the same
 * captions out again to draw them. The page must therefore stay alive and unchanged between the
 * two steps. PageJob drives both for a whole print job: Begin first, then PrintPage for each page,
 * then End, with the printer outliving the job.
 */
#include "records/prnspread.h"

#include "casting/controls.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tessivar {

namespace {

PageLabel MakeLabel(const char* name, const char* caption, TwipsRect place, double points, bool bold,
                    bool italic, bool centred, bool grows) {
    PageLabel l;
    l.name = QString::fromLatin1(name);
    l.caption = QString::fromLatin1(caption);
    l.place = place;
    l.points = points;
    l.bold = bold;
    l.italic = italic;
    l.centred = centred;
    l.grows = grows;
    return l;
}

// Null until PrnSpreadWindow first asks for the page, and again after UnloadPrnSpread.
std::unique_ptr<PrnSpread>& PageWindow() {
    static std::unique_ptr<PrnSpread> window;
    return window;
}

} // namespace

// The size is points times 20: 20.25 points give 405 and 14.25 give 285, with nothing lost to
// rounding.
QFont PageLabel::font() const {
    QFont f(QStringLiteral("Times New Roman"));
    // Sized in twips so that the page measures and draws the same on every device; every
    // size the page uses is a whole number of twips.
    f.setPixelSize(static_cast<int>(std::lround(points * 20)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// QTextLayout does not break lines at a newline character, hence the line separators. The caller's
// layout keeps the positioned lines, whose y values PageSheets and RenderSheet rely on.
double PageLabel::layOut(QTextLayout& layout) const {
    QString text = ToDisplayText(caption);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(font());
    QTextOption option((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Lines stand one under the other with the font's leading between them, as a label's do.
    const double leading = QFontMetricsF(font()).leading();
    double height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(place.width);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return std::max(height, 0.0);
}

TwipsRect PageLabel::rect() const {
    if (!grows) return place;
    QTextLayout layout;
    const double height = layOut(layout);
    TwipsRect r = place;
    r.height = static_cast<int>(std::ceil(std::max(height, QFontMetricsF(font()).height())));
    return r;
}

// All six labels start visible with their design captions, so a label left unfilled prints its
// placeholder. Only the summary and the interpretation grow.
PrnSpread::PrnSpread()
    : lblTitle(MakeLabel("lblTitle", "Title", {30, 1035, 11400, 570}, 24, true, false, true, false)),
      lblPrintSummary(MakeLabel("lblPrintSummary", "Print Summary", {1140, 1695, 9180, 285}, 12, true, true,
                                false, true)),
      lblPos(MakeLabel("lblPos", "Position", {45, 3270, 11430, 645}, 18, true, false, true, false)),
      lblRuneName1(
          MakeLabel("lblRuneName1", "RuneName1", {1440, 4725, 4005, 450}, 20.25, true, true, false, false)),
      lblMean1(MakeLabel("lblMean1", "Meaning 1", {45, 5400, 11400, 450}, 14.25, true, false, true, false)),
      lblInt1(MakeLabel("lblInt1", "Interpretation 1 Autosize", {1140, 6135, 9180, 330}, 14.25, true, true,
                        false, true)) {}

std::array<const PageLabel*, 6> PrnSpread::Labels() const {
    return {&lblTitle, &lblPrintSummary, &lblPos, &lblRuneName1, &lblMean1, &lblInt1};
}

// References from here dangle once UnloadPrnSpread has run; the next call starts again from the
// design state.
PrnSpread& PrnSpreadWindow() {
    auto& w = PageWindow();
    if (!w) w = std::make_unique<PrnSpread>();
    return *w;
}

bool PrnSpreadLoaded() { return PageWindow() != nullptr; }

void UnloadPrnSpread() { PageWindow().reset(); }

QRectF FitPageRect(const QRectF& printable) {
    // Example: a printable area of 3000 x 1989 gives min(0.261, 0.2) = 0.2, so the page is 2298 x
    // 1989 and starts 351 from the left.
    const double scale =
        std::min(printable.width() / PrnSpread::PageWidth, printable.height() / PrnSpread::PageHeight);
    const double w = PrnSpread::PageWidth * scale;
    const double h = PrnSpread::PageHeight * scale;
    return {printable.left() + (printable.width() - w) / 2, printable.top(), w, h};
}

// There is always at least one sheet, even when no label shows; RenderPage depends on that.
std::vector<Sheet> PageSheets(const PrnSpread& page) {
    auto shows = [](const PageLabel& l) { return l.visible && !l.caption.isEmpty(); };
    auto whole = [](const PageLabel& l, double shift = 0) {
        return SheetPart{&l, 0, -1, QPointF(l.place.left, l.place.top + shift)};
    };
    std::vector<Sheet> sheets(1);
    const PageLabel& summary = page.lblPrintSummary;
    // Above the summary: the title, on every sheet.
    auto newSheet = [&] {
        sheets.emplace_back();
        if (shows(page.lblTitle)) sheets.back().push_back(whole(page.lblTitle));
    };
    if (shows(page.lblTitle)) sheets.back().push_back(whole(page.lblTitle));

    // The summary, line by line, as far down as a sheet holds it.
    double summaryBottom = 0;
    if (shows(summary)) {
        QTextLayout layout;
        summary.layOut(layout);
        int first = 0;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const double top = layout.lineAt(first).y();
            const QTextLine line = layout.lineAt(i);
            if (i > first && summary.place.top + line.y() + line.height() - top > SheetTextBottom) {
                sheets.back().push_back(
                    {&summary, first, i - first, QPointF(summary.place.left, summary.place.top)});
                newSheet();
                first = i;
            }
        }
        const int count = layout.lineCount() - first;
        sheets.back().push_back({&summary, first, count, QPointF(summary.place.left, summary.place.top)});
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        summaryBottom = summary.place.top + last.y() + last.height() - layout.lineAt(first).y();
    }

    // Below it: the position and the reading, moved down as far as the summary reaches
    // into them (with one summary line between), or onto a further sheet where they would
    // then run past the sheet's foot.
    std::vector<const PageLabel*> below;
    for (const PageLabel* l : {&page.lblPos, &page.lblRuneName1, &page.lblMean1, &page.lblInt1})
        if (shows(*l)) below.push_back(l);
    if (!below.empty()) {
        double top = below.front()->place.top, bottom = 0;
        for (const PageLabel* l : below) {
            top = std::min<double>(top, l->place.top);
            const TwipsRect r = l->rect();
            bottom = std::max<double>(bottom, r.top + r.height);
        }
        // Example: a summary ending at 3200 above a position line at 3270 gives 3200 + 285 - 3270
        // = 215; one ending at 2500 gives a negative value, so nothing moves.
        double shift = summaryBottom > 0 ? std::max(0.0, summaryBottom + summary.place.height - top) : 0;
        if (shift > 0 && bottom + shift > SheetTextBottom) {
            // The further sheet carries no summary, so the labels take their design places there.
            newSheet();
            shift = 0;
        }
        for (const PageLabel* l : below) sheets.back().push_back(whole(*l, shift));
    }
    return sheets;
}

void RenderSheet(const Sheet& sheet, QPainter& painter, const QRectF& target) {
    painter.save();
    painter.translate(target.topLeft());
    // From here on coordinates are twips, whatever the target's resolution.
    painter.scale(target.width() / PrnSpread::PageWidth, target.height() / PrnSpread::PageHeight);
    painter.fillRect(QRectF(0, 0, PrnSpread::PageWidth, PrnSpread::PageHeight), Qt::white);
    painter.setPen(Qt::black);
    for (const SheetPart& part : sheet) {
        // A text taller than its label still reaches the paper rather than being cut.
        QTextLayout layout;
        // The font and width are the same as in PageSheets, so the part's line numbers still
        // match.
        part.label->layOut(layout);
        if (part.firstLine == 0 && part.lineCount < 0) {
            layout.draw(&painter, part.at);
            continue;
        }
        const int end = part.lineCount < 0 ? layout.lineCount()
                                           : std::min(layout.lineCount(), part.firstLine + part.lineCount);
        // Taking off the first line's own y puts that line at part.at, however far down the layout
        // it lies.
        const double top = part.firstLine < layout.lineCount() ? layout.lineAt(part.firstLine).y() : 0;
        for (int i = part.firstLine; i < end; ++i) layout.lineAt(i).draw(&painter, part.at - QPointF(0, top));
    }
    painter.restore();
}

void RenderPage(const PrnSpread& page, QPainter& painter, const QRectF& target) {
    RenderSheet(PageSheets(page).front(), painter, target);
}

PrintPlan PrintPlanOf(const QString& caption) {
    PrintPlan plan;
    const SpreadDefinition* spread = DisplayedSpread(caption);
    if (!spread) return plan;
    plan.singleRune = spread->singleRune();
    // A single rune prints under the caption itself, the initial caption included.
    plan.title = plan.singleRune ? caption : spread->printTitle;
    // printOrder holds indexes into positions, so the pages can follow another order than the one
    // the positions are stored in.
    for (int p : spread->printOrder) {
        const SpreadPosition& position = spread->positions[static_cast<std::size_t>(p)];
        plan.pages.push_back({position.reader, plan.singleRune ? QString() : position.printName()});
    }
    return plan;
}

PrinterFactory& PrinterSource() {
    static PrinterFactory source = DefaultPrinter;
    return source;
}

void ResetPrinterSource() { PrinterSource() = DefaultPrinter; }

std::unique_ptr<QPrinter> DefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool PrinterUsable(const QPrinter* printer) {
    return printer && (!printer->printerName().isEmpty() || !printer->outputFileName().isEmpty());
}

PageJob::PageJob(QPrinter& printer) : printer_(printer) {}

// Closes a job abandoned midway; after End the painter is inactive and nothing happens here.
PageJob::~PageJob() {
    if (painter_ && painter_->isActive()) painter_->end();
}

bool PageJob::Begin() {
    painter_ = std::make_unique<QPainter>();
    return painter_->begin(&printer_);
}

bool PageJob::PrintPage(const PrnSpread& page) {
    if (!painter_ || !painter_->isActive()) return false;
    for (const Sheet& sheet : PageSheets(page)) {
        // Begin has already opened the first sheet, so newPage runs only between sheets. pages_
        // counts across calls, so the next page also starts on a fresh sheet.
        if (pages_ > 0 && !printer_.newPage()) return false;
        const QRectF printable(0, 0, printer_.width(), printer_.height());
        RenderSheet(sheet, *painter_, FitPageRect(printable));
        ++pages_;
        if (printer_.printerState() == QPrinter::Error) return false;
    }
    return true;
}

bool PageJob::End() {
    if (!painter_ || !painter_->isActive()) return false;
    // The painter ends first, because finishing the job can itself fail and the printer's state
    // shows that only afterwards. A second call finds no active painter and returns false.
    const bool ended = painter_->end();
    return ended && printer_.printerState() != QPrinter::Error &&
           printer_.printerState() != QPrinter::Aborted;
}

} // namespace tessivar
