// Saving, loading and printing the spread on the main window.
#include "records/spreadrecords.h"

#include "casting/uiseams.h"
#include "records/printsummary.h"
#include "records/prnspread.h"
#include "records/runedescript.h"
#include "records/spreadfile.h"

#include <QDir>
#include <QPointer>
#include <QPrinter>

namespace tessivar::records {

namespace {

QString LoadFailureMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The Rune Spread \"%1\" could not be loaded.\r\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

FileDialogRequest SpreadFileDialog(const QString& title, const QString& folder, bool save) {
    FileDialogRequest request;
    request.title = title;
    request.initialFolder = folder;
    request.filter = QStringLiteral("All Files|*.*|Spread Files|*.spd");
    request.filterIndex = 2;
    request.save = save;
    return request;
}

void SaveSpread(RecordsHost& host) {
    if (host.State().shown == 0) {
        ShowMessage(host.DialogParent(),
                    QStringLiteral("You have to Cast the Runes first\r\nin order to save a Rune spread!"));
        return;
    }
    RuneDescript dialog(host);
    Seams().runModal(&dialog);
}

void LoadSpread(RecordsHost& host) {
    // What the restore needs to know of the spread on show.
    const LoadAside aside = host.ClearForLoad();

    const QString name =
        Seams().fileDialog(host.DialogParent(), SpreadFileDialog(QStringLiteral("Choose Rune Spread"),
                                                                 host.DefaultSaveDirectory(), false));

    if (!name.isEmpty()) {
        // A failed read changes nothing: no value of a partly read file is kept.
        const SpreadFileRead read = ReadSpreadFile(name);
        if (read.ok) {
            host.ShowLoadedSpread(read.file, LoadedFrom::LoadSpread);
            return;
        }
        ShowMessage(host.DialogParent(), LoadFailureMessage(name, read.error));
    }

    // Cancelled or unreadable: the earlier spread comes back under the unchanged caption.
    host.PutBackAfterLoad(aside);
}

void OpenCommandLineFile(RecordsHost& host, const QString& commandLine) {
    if (commandLine.isEmpty()) return;
    // The whole text is the path, as it stands: a path in double quotes names no file.
    const SpreadFileRead read = ReadSpreadFile(commandLine);
    if (!read.ok) {
        ShowMessage(host.DialogParent(), LoadFailureMessage(commandLine, read.error));
        return;
    }
    host.ShowLoadedSpread(read.file, LoadedFrom::CommandLine);
}

void PrintSpreadCommand(RecordsHost& host) {
    if (host.State().shown == 0) {
        ShowMessage(host.DialogParent(), QStringLiteral("You have to Cast the Runes First!"));
        return;
    }
    QPointer<PrintSummary> dialog = new PrintSummary(host);
    Seams().runModal(dialog);
    delete dialog.data();
    // The readers of the printout left the panel open on the last page's position.
    host.ClearAfterPrinting();
}

void PrintSpread(RecordsHost& host) {
    const PrintPlan plan = PrintPlanOf(host.State().caption);
    PrnSpread& page = PrnSpreadWindow();
    if (!plan.pages.empty()) {
        // The printer is looked for before any reader runs, so that a printout that cannot
        // start leaves the main window as it was.
        std::unique_ptr<QPrinter> printer = PrinterSource() ? PrinterSource()() : nullptr;
        if (!PrinterUsable(printer.get())) {
            ShowMessage(host.DialogParent(), NoPrinterMessage);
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
                const PanelReading reading = host.ReadPosition(p.reader);
                if (!plan.singleRune) page.lblPos.caption = p.position;
                page.lblRuneName1.caption = reading.name;
                page.lblMean1.caption = reading.keyword;
                page.lblInt1.caption = reading.interpretation;
                ok = job.PrintPage(page);
            }
            ok = job.End() && ok;
            if (!ok) ShowMessage(host.DialogParent(), PrintFailedMessage);
        }
    }
    UnloadPrnSpread();
}

} // namespace tessivar::records
