// Right-click menus, the keyboard and the clipboard text of the main window.
#include "casting/runemain.h"

namespace tessivar {

void RuneMain::PositionImage_MouseUp(const QString&, int) {}
void RuneMain::Form_MouseUp(int) {}
void RuneMain::Command1_KeyUp(int, int) {}
void RuneMain::PrepareInterpretationMenu() {}
void RuneMain::PrepareUprightMenu(std::int16_t) {}
void RuneMain::SetUprightCaption() {}
void RuneMain::mnuUpright_Click() {}
void RuneMain::mnuDrawRune_Click() {}
void RuneMain::mnuCopySpread_Click() {}

} // namespace tessivar
