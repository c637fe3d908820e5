#pragma once
// What the preferences window, the rune viewer and the about window need of the main
// window, and what they want done on it. The main window is the one implementation.
#include "catalogue/runetables.h"

#include <QPixmap>
#include <QPointF>
#include <QString>

class QWidget;

namespace tessivar {

class PreferencesHost {
public:
    virtual ~PreferencesHost() = default;

    virtual QWidget* DialogParent() = 0;

    // The preferences the main window read at its load and the preferences window changes.
    virtual QString DefaultSpread() const = 0;
    virtual void SetDefaultSpread(const QString& spread) = 0;
    virtual QString DefaultSaveDirectory() const = 0;
    virtual void SetDefaultSaveDirectory(const QString& folder) = 0;
    // The pictures of a newly loaded style onto the spread on show and the reading panel.
    virtual void RefreshSpreadPictures() = 0;
    // The main window normal at its least size, centred, and then maximized.
    virtual void RestoreDefaultPlacement() = 0;

    // The rune viewer borrows position 0 and the display: nothing shown (the spread still
    // counting as shown, when it did), "Cast Runes" disabled and the spread on show set
    // aside, the Spread menu disabled with it.
    virtual void LendDisplayToViewer() = 0;
    // The rune at position 0, in imgRune1 and read on the reading panel.
    virtual void ShowViewerRune(RuneState state) = 0;
    // The viewer closes: the spread set aside back, its labels in their base colours, the
    // panel hidden.
    virtual void GiveDisplayBackFromViewer() = 0;
    virtual QPixmap PanelBackground() const = 0;
    // The main window's outer top left corner, in twips.
    virtual QPointF WindowPlace() const = 0;

    // The about window hides the main window while it is open.
    virtual void SetWindowShown(bool shown) = 0;
};

} // namespace tessivar
