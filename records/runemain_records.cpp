// Saving, loading and printing a spread from the main window.
#include "casting/runemain.h"

namespace tessivar {

void RuneMain::mnuSave_Click() {}
void RuneMain::mnuLoad_Click() {}
void RuneMain::mnuSavedDetails_Click() {}
void RuneMain::OpenCommandLineFile(const QString&) {}
void RuneMain::mnuPrint_Click() {}

} // namespace tessivar
