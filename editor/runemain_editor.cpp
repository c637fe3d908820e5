// Opening the spread editor from the main window.
#include "casting/runemain.h"
#include "casting/uiseams.h"
#include "catalogue/cast.h"
#include "catalogue/shared.h"
#include "editor/spreadeditor.h"

namespace tessivar {

void RuneMain::mnuSpreadEditor_Click() {
    // The spread on show is set aside; the editor composes on an empty spread.
    BackupSpread();
    SpreadBeforeEdit = Caption();
    ClearSpreadRunes();
    ResetPositionLabels();
    // A new window at every opening, so each starts with empty boxes on the first tab.
    SpreadEditor editor(this);
    editor.Form_Load();
    Seams().runModal(&editor);
}

} // namespace tessivar
