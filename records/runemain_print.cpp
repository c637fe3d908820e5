// Printing the shown spread: the menu command, and the printout page by page.
#include "casting/runemain.h"
#include "casting/uiseams.h"
#include "catalogue/shared.h"
#include "records/printsummary.h"
#include "records/prnspread.h"

#include <QPointer>
#include <QPrinter>

namespace tessivar {

void RuneMain::mnuPrint_Click() {
    if (SpreadShown == 0) {
        ShowMessage(this, QStringLiteral("You have to Cast the Runes First!"));
        return;
    }
    QPointer<PrintSummary> dialog = new PrintSummary(this);
    Seams().runModal(dialog);
    delete dialog.data();
    // The readers of the printout left the panel open on the last page's position.
    HideHelpTexts();
    HideReadingPanel();
    ResetPositionLabels();
}

void RuneMain::PrintSpread() {
    const PrintPlan plan = PrintPlanOf(Caption());
    PrnSpread& page = PrnSpreadWindow();
    if (!plan.pages.empty()) {
        // The printer is looked for before any reader runs, so that a printout that cannot
        // start leaves the main window as it was.
        std::unique_ptr<QPrinter> printer = PrinterSource() ? PrinterSource()() : nullptr;
        if (!PrinterUsable(printer.get())) {
            ShowMessage(this, NoPrinterMessage);
        } else {
            // The job carries the spread's title, as the print queue and a PDF printer show it.
            if (printer->docName().isEmpty()) printer->setDocName(plan.title);
            PageJob job(*printer);
            bool ok = job.Begin();
            const int last = static_cast<int>(plan.pages.size()) - 1;
            for (int i = 0; ok && i <= last; ++i) {
                const PrintPage& p = plan.pages[i];
                if (plan.singleRune) {
                    page.lblPos.visible = false;
                } else {
                    if (i == 0) page.lblPrintSummary.visible = false;
                    if (i == last) page.lblPrintSummary.visible = true;
                    page.lblPos.visible = true;
                }
                page.lblTitle.caption = plan.title;
                ShowPositionReading(p.reader);
                if (!plan.singleRune) page.lblPos.caption = p.position;
                page.lblRuneName1.caption = lblRuneName->text();
                page.lblMean1.caption = lblMeaning->text();
                page.lblInt1.caption = lblInterp->text();
                ok = job.PrintPage(page);
            }
            ok = job.End() && ok;
            if (!ok) ShowMessage(this, PrintFailedMessage);
        }
    }
    UnloadPrnSpread();
}

} // namespace tessivar
