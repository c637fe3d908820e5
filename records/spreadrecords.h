#pragma once
// The File menu's commands on spread files and paper, as the main window runs them: Save
// Spread, Load Spread, a file named on the command line, Print Spread and the printout.
#include "casting/uiseams.h"
#include "records/recordshost.h"

namespace tessivar::records {

// The Open or Save dialog of spread files: its title, the save folder, and the filter
// "All Files|*.*|Spread Files|*.spd" with Spread Files chosen first.
FileDialogRequest SpreadFileDialog(const QString& title, const QString& folder, bool save);

// Save Spread: refuses while no spread is shown, else runs the save dialog.
void SaveSpread(RecordsHost& host);
// Load Spread: sets the shown spread aside, asks for a file and shows the spread read from
// it; a cancelled dialog or a file that cannot be read brings the earlier spread back.
void LoadSpread(RecordsHost& host);
// The file a non-empty command line names, read at the end of the main window's load.
void OpenCommandLineFile(RecordsHost& host, const QString& commandLine);
// Print Spread: refuses while no spread is shown, else runs the print summary dialog.
void PrintSpreadCommand(RecordsHost& host);
// The printout of the shown spread, one page per position, with the summary the print
// summary dialog has set.
void PrintSpread(RecordsHost& host);

} // namespace tessivar::records
