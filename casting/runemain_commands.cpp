// The menu commands that open the other windows, and what those windows ask of the main
// window through their doors. The work of each command lives with its own window; these
// pass the main window in, and do on it what the window asks, in the window's own order.
#include "casting/runemain.h"

#include "casting/timerform.h"
#include "casting/version.h"
#include "casting/windows.h"
#include "editor/spreadeditor.h"
#include "preferences/helpinfo.h"
#include "preferences/helpviewer.h"
#include "preferences/information.h"
#include "preferences/settingswindow.h"
#include "records/spreadrecords.h"

#include <QAction>

namespace tessivar {

// ---------------------------------------------------------------------------------------
// Spread records

void RuneMain::mnuSave_Click() { records::SaveSpread(*this); }
void RuneMain::mnuLoad_Click() { records::LoadSpread(*this); }
void RuneMain::OpenCommandLineFile(const QString& commandLine) {
    records::OpenCommandLineFile(*this, commandLine);
}
void RuneMain::mnuPrint_Click() { records::PrintSpreadCommand(*this); }
void RuneMain::PrintSpread() { records::PrintSpread(*this); }

void RuneMain::mnuSavedDetails_Click() {
    state_.hoverLock = 10;
    ResetPositionLabels();
    panel_->ShowDescription();
}

QPixmap RuneMain::PanelBackground() const { return panel_->Background(); }

LoadAside RuneMain::ClearForLoad() {
    LoadAside aside;
    if (state_.shown == 1) {
        aside.wasShown = true;
        aside.detailsWereShown = menus_->DetailsItemShown();
        BackupSpread();
        // The Spread menu stays usable while loading.
        menus_->SetSpreadMenuEnabled(true);
    }
    ResetPositionLabels();
    ClearSpreadDisplay();
    ClearSpreadRunes(state_.runes);
    menus_->SetDetailsItems(false);
    state_.savedDescription.clear();
    return aside;
}

void RuneMain::ShowLoadedSpread(const SpreadFile& file, LoadedFrom from) {
    state_.loadedSpreadName = file.spreadName;
    for (std::size_t p = 0; p < file.runes.size(); ++p) state_.runes[p] = file.runes[p];
    state_.savedDescription = file.description;
    SetCaption(state_.loadedSpreadName);
    if (from == LoadedFrom::LoadSpread) {
        state_.shown = 1;
        panel_->SetDescription(state_.savedDescription);
        menus_->SetDetailsItems(true);
        state_.hoverLock = 10; // hovering must not replace the description
        DisplaySpread();
        SetPositionsMenu();
        return;
    }
    // From the command line the hover lock stays as the window loaded it, so the first hover
    // replaces the description.
    panel_->SetDescription(state_.savedDescription);
    menus_->SetDetailsItems(true);
    DisplaySpread();
    SetPositionsMenu();
    state_.shown = 1;
}

void RuneMain::PutBackAfterLoad(const LoadAside& aside) {
    if (!aside.wasShown) return;
    state_.shown = 1;
    RestoreSpread();
    HideReadingPanel();
    if (aside.detailsWereShown) menus_->SetDetailsItems(true);
}

void RuneMain::SpreadFileWritten() { menus_->SetDetailsItems(false); }

PanelReading RuneMain::ReadPosition(Reader reader) {
    ShowPositionReading(reader);
    return {panel_->RuneName(), panel_->Keyword(), panel_->Interpretation()};
}

void RuneMain::ClearAfterPrinting() {
    HideHelpTexts();
    HideReadingPanel();
    ResetPositionLabels();
}

// ---------------------------------------------------------------------------------------
// The spread editor

void RuneMain::mnuSpreadEditor_Click() { OpenSpreadEditor(*this); }

void RuneMain::SetAsideForEditor() {
    BackupSpread();
    ClearSpreadRunes(state_.runes);
    ResetPositionLabels();
}

void RuneMain::StartComposing(const QString& spread) {
    ComposeSpread(spread);
    SetPositionsMenu();
}

void RuneMain::ComposeSpread(const QString& spread) {
    ClearSpreadDisplay();
    SetCaption(spread);
}

void RuneMain::ComposePosition(int position, RuneState state) {
    state_.runes[static_cast<std::size_t>(position)] = state;
    const SpreadDefinition* spread = SpreadOf(Caption());
    if (!spread || position < 0 || position >= spread->positionCount()) return;
    const SpreadPosition& p = spread->positions[static_cast<std::size_t>(position)];
    ImageControl* image = images_.value(p.image);
    SetPositionPicture(image, state);
    image->show();
    if (LabelControl* label = labels_.value(p.label)) label->show();
}

void RuneMain::OfferComposedSpread() {
    menus_->SetDetailsItems(false);
    SetPositionsMenu();
}

void RuneMain::AcceptComposedSpread() {
    state_.shown = 1;
    menus_->SetSpreadMenuEnabled(true);
    ResetPositionLabels();
}

void RuneMain::PutBackAfterEditor(const QString& caption, bool spreadWasShown) {
    ClearSpreadDisplay();
    SetCaption(caption);
    if (spreadWasShown) {
        state_.shown = 1;
        RestoreSpread();
    }
    ResetPositionLabels();
    HideReadingPanel();
    // RestoreSpread leaves the position pictures as the editor left them: the pictures of a
    // spread the editor composes are put back from the restored runes here.
    if (const SpreadDefinition* spread = SpreadOf(Caption()); spreadWasShown && spread && spread->editorTab)
        for (int p = 0; p < spread->positionCount(); ++p)
            SetPositionPicture(images_.value(spread->positions[static_cast<std::size_t>(p)].image),
                               state_.runes[static_cast<std::size_t>(p)]);
    menus_->SetSpreadMenuEnabled(true);
    SetPositionsMenu();
}

// ---------------------------------------------------------------------------------------
// Preferences, the rune viewer, the about window, the version box and help

void RuneMain::mnuSettings_Click() { OpenPreferences(*this); }
void RuneMain::mnuView_Click() { ViewTheRunes(*this); }
void RuneMain::mnuAbout_Click() { ShowAboutWindow(*this); }
void RuneMain::mnuContents_Click() { ShowHelpFile(); }

void RuneMain::mnuInfo_Click() {
    auto* box = qobject_cast<TimerForm*>(Windows::TimerForm.data());
    if (!box) {
        box = new TimerForm(this);
        box->Form_Load();
    }
    if (isVisible()) {
        box->Timer2->stop();
        box->Label1->hide();
        box->Label2->hide();
        box->Label5->setText(
            QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    }
    box->show();
}

void RuneMain::LendDisplayToViewer() {
    // The display is cleared, but whether a spread is shown stays as it was.
    const std::int16_t shown = state_.shown;
    ClearSpreadDisplay();
    state_.shown = shown;
    Command1->setEnabled(false);
    BackupSpread();
}

void RuneMain::ShowViewerRune(RuneState state) {
    state_.runes[0] = state;
    SetPositionPicture(imgRune1, state);
    ShowRune1Reading();
}

void RuneMain::GiveDisplayBackFromViewer() {
    RestoreSpread();
    ResetPositionLabels();
    HideReadingPanel();
}

void RuneMain::RestoreDefaultPlacement() { place_.RestoreDefault(); }

} // namespace tessivar
