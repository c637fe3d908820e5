// Saving, loading and printing a spread from the main window.
#include "casting/runemain.h"

#include "casting/uiseams.h"
#include "catalogue/cast.h"
#include "catalogue/shared.h"
#include "records/runedescript.h"
#include "records/spreadfile.h"

#include <QAction>
#include <QDir>

namespace tessivar {

namespace {

void SetDetailsItems(RuneMain& main, bool visible) {
    main.Item(QStringLiteral("mnuSavedDetails"))->setVisible(visible);
    main.Item(QStringLiteral("mnuRTSavedDetails"))->setVisible(visible);
}

QString LoadFailureMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The Rune Spread \"%1\" could not be loaded.\r\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

void RuneMain::mnuSave_Click() {
    if (SpreadShown == 0) {
        ShowMessage(this,
                    QStringLiteral("You have to Cast the Runes first\r\nin order to save a Rune spread!"));
        return;
    }
    RuneDescript dialog(this);
    Seams().runModal(&dialog);
}

void RuneMain::mnuLoad_Click() {
    // What the restore needs to know of the spread on show.
    bool wasShown = false;
    bool detailsWereShown = false;
    if (SpreadShown == 1) {
        wasShown = true;
        detailsWereShown = Shown(Item(QStringLiteral("mnuSavedDetails")));
        BackupSpread();
        Item(QStringLiteral("mnuSpread"))->setEnabled(true);
    }
    ResetPositionLabels();
    ClearSpreadDisplay();
    ClearSpreadRunes();
    SetDetailsItems(*this, false);
    SavedDescription.clear();

    FileDialogRequest request;
    request.title = QStringLiteral("Choose Rune Spread");
    request.initialFolder = DefaultSaveDirectory;
    request.filter = QStringLiteral("All Files|*.*|Spread Files|*.spd");
    request.filterIndex = 2;
    request.save = false;
    const QString name = Seams().fileDialog(this, request);

    if (!name.isEmpty()) {
        // A failed read changes nothing: no value of a partly read file is kept.
        const SpreadFileRead read = ReadSpreadFile(name);
        if (read.ok) {
            LoadedSpreadName = read.file.spreadName;
            for (int p = 0; p < 6; ++p)
                SpreadRune[p] = read.file.runes[p];
            SavedDescription = read.file.description;
            SetCaption(LoadedSpreadName);
            SpreadShown = 1;
            txtSavedDescription->setText(SavedDescription);
            SetDetailsItems(*this, true);
            HoverLock = 10; // hovering must not replace the description
            DisplaySpread();
            SetPositionsMenu();
            return;
        }
        ShowMessage(this, LoadFailureMessage(name, read.error));
    }

    // Cancelled or unreadable: the earlier spread comes back under the unchanged caption.
    if (wasShown) {
        SpreadShown = 1;
        RestoreSpread();
        Picture1->hide();
        if (detailsWereShown) SetDetailsItems(*this, true);
    }
}

void RuneMain::mnuSavedDetails_Click() {
    HoverLock = 10;
    ResetPositionLabels();
    imgReadBak->show();
    txtSavedDescription->show();
    Picture1->show();
    imgIntrp->hide();
}

void RuneMain::OpenCommandLineFile(const QString& commandLine) {
    if (commandLine.isEmpty()) return;
    // The whole text is the path, as it stands: a path in double quotes names no file.
    const SpreadFileRead read = ReadSpreadFile(commandLine);
    if (!read.ok) {
        ShowMessage(this, LoadFailureMessage(commandLine, read.error));
        return;
    }
    LoadedSpreadName = read.file.spreadName;
    for (int p = 0; p < 6; ++p)
        SpreadRune[p] = read.file.runes[p];
    SavedDescription = read.file.description;
    SetCaption(LoadedSpreadName);
    txtSavedDescription->setText(SavedDescription);
    SetDetailsItems(*this, true);
    DisplaySpread();
    SetPositionsMenu();
    SpreadShown = 1;
    // HoverLock stays as the window loaded it, so the first hover replaces the description.
}

} // namespace tessivar
