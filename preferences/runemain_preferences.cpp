// The preferences, the rune viewer, the about window, the version box and the help file.
#include "casting/runemain.h"
#include "casting/timerform.h"
#include "casting/uiseams.h"
#include "casting/version.h"
#include "casting/windows.h"
#include "catalogue/shared.h"
#include "preferences/helpinfo.h"
#include "preferences/helpviewer.h"
#include "preferences/information.h"
#include "preferences/settingswindow.h"

namespace tessivar {

void RuneMain::mnuSettings_Click() {
    Settings settings(this);
    settings.Form_Load();
    Seams().runModal(&settings);
}

void RuneMain::mnuView_Click() {
    // The display is cleared, but whether a spread is shown stays as it was.
    const std::int16_t shown = SpreadShown;
    ClearSpreadDisplay();
    SpreadShown = shown;
    Information viewer(this);
    viewer.Form_Load();
    Command1->setEnabled(false);
    BackupSpread();
    Seams().runModal(&viewer);
    // However it closed, the main window has its spread back by now.
    viewer.Form_Unload();
}

void RuneMain::mnuAbout_Click() {
    auto* about = qobject_cast<HelpInfo*>(Windows::HelpInfo.data());
    if (!about) {
        about = new HelpInfo(this);
        about->Form_Load();
    }
    about->show();
    about->raise();
    about->activateWindow();
}

void RuneMain::mnuInfo_Click() {
    auto* box = qobject_cast<TimerForm*>(Windows::TimerForm.data());
    const bool load = box == nullptr;
    if (load) box = new TimerForm;
    if (load) box->Form_Load();
    if (isVisible()) {
        if (box->Timer2) box->Timer2->stop();
        if (box->Label1) box->Label1->hide();
        if (box->Label2) box->Label2->hide();
        if (box->Label5)
            box->Label5->setText(
                QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    }
    box->show();
}

void RuneMain::mnuContents_Click() {
    ShowHelpFile();
}

} // namespace tessivar
