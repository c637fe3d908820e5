// The menu commands that open the other windows, and what those windows are given of the
// main window. The work of each command lives with its own window; these pass the main
// window in.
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

bool RuneMain::DetailsItemShown() const { return menus_->DetailsItemShown(); }

void RuneMain::SetDetailsItems(bool shown) { menus_->SetDetailsItems(shown); }

void RuneMain::SetDescriptionText(const QString& text) { panel_->SetDescription(text); }

PanelReading RuneMain::ReadingOnPanel() const {
    return {panel_->RuneName(), panel_->Keyword(), panel_->Interpretation()};
}

QPixmap RuneMain::PanelBackground() const { return panel_->Background(); }

// ---------------------------------------------------------------------------------------
// The spread editor

void RuneMain::mnuSpreadEditor_Click() { OpenSpreadEditor(*this); }

void RuneMain::SetPositionPicture(const QString& image, int state) {
    if (ImageControl* control = Image(image)) SetPositionPicture(control, state);
}

void RuneMain::ShowPosition(const QString& image, const QString& label) {
    if (ImageControl* control = Image(image)) control->show();
    if (LabelControl* control = Label(label)) control->show();
}

void RuneMain::SetSpreadMenuEnabled(bool enabled) { menus_->SetSpreadMenuEnabled(enabled); }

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

void RuneMain::ShowRune1(int state) {
    SetPositionPicture(imgRune1, state);
    ShowRune1Reading();
}

void RuneMain::SetCastEnabled(bool enabled) { Command1->setEnabled(enabled); }

void RuneMain::RestoreDefaultPlacement() { place_.RestoreDefault(); }

} // namespace tessivar
