#pragma once
// What saving, loading and printing a spread need of the main window: the spread on show,
// read only; the window that dialogs belong to, the save folder and the reading panel's
// background; and what each of them wants done on the window, which the window does in its
// own order: a spread set aside for Load Spread and given back, a loaded spread shown, the
// Spread Details items put away after a save, a position read for the printout and the panel
// closed after it. The main window is the one implementation.
#include "casting/spreadpositions.h"
#include "casting/spreadstate.h"
#include "records/spreadfile.h"

#include <QPixmap>
#include <QString>

class QWidget;

namespace tessivar {

// The three texts the reading panel shows for a rune.
struct PanelReading {
    QString name;
    QString keyword;
    QString interpretation;
};

// What Load Spread noted of the spread on show as it set it aside.
struct LoadAside {
    bool wasShown = false;
    bool detailsWereShown = false; // the Spread Details items were on show
};

// Where a spread file read whole comes from.
enum class LoadedFrom { LoadSpread, CommandLine };

class RecordsHost {
public:
    virtual ~RecordsHost() = default;

    virtual const SpreadState& State() const = 0;
    // The window that message boxes and file dialogs belong to.
    virtual QWidget* DialogParent() = 0;
    // The folder the Open and Save dialogs start in.
    virtual QString DefaultSaveDirectory() const = 0;
    // The reading panel's background picture, which the dialogs take as theirs.
    virtual QPixmap PanelBackground() const = 0;

    // Load Spread, before it asks for a file: a shown spread set aside (the Spread menu
    // stays usable), the labels in their base colours, the display and every rune cleared,
    // the Spread Details items hidden and the loaded description emptied.
    virtual LoadAside ClearForLoad() = 0;
    // A file read whole, shown under the caption it names with its description open on the
    // panel: pinned there after Load Spread, given to the first hover after the command line.
    virtual void ShowLoadedSpread(const SpreadFile& file, LoadedFrom from) = 0;
    // Load Spread cancelled or unreadable: the spread it set aside back under the unchanged
    // caption, the panel hidden and the Spread Details items as they were.
    virtual void PutBackAfterLoad(const LoadAside& aside) = 0;
    // The spread written to a file: the Spread Details items go.
    virtual void SpreadFileWritten() = 0;
    // The printout: a position's reader run, and the texts it left on the panel.
    virtual PanelReading ReadPosition(Reader reader) = 0;
    // After the print dialogs: the text boxes and the panel hidden, no position highlighted.
    virtual void ClearAfterPrinting() = 0;
};

} // namespace tessivar
