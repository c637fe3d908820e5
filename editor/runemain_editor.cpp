// Opening the spread editor from the main window.
#include "casting/runemain.h"

namespace tessivar {

void RuneMain::mnuSpreadEditor_Click() {}

} // namespace tessivar
