// The preferences, the rune viewer, the about window, the version box and the help file.
#include "casting/runemain.h"

namespace tessivar {

void RuneMain::mnuSettings_Click() {}
void RuneMain::mnuView_Click() {}
void RuneMain::mnuAbout_Click() {}
void RuneMain::mnuInfo_Click() {}
void RuneMain::mnuContents_Click() {}

} // namespace tessivar
