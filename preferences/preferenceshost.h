#pragma once
// What the preferences window, the rune viewer and the about window need of the main
// window. The main window is the one implementation.
#include "casting/spreadstate.h"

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

    // The rune viewer borrows the display.
    virtual SpreadState& State() = 0;
    virtual void ClearSpreadDisplay() = 0;
    virtual void BackupSpread() = 0;
    virtual void RestoreSpread() = 0;
    virtual void ResetPositionLabels() = 0;
    virtual void HideReadingPanel() = 0;
    // The rune at position 0 in imgRune1, read in the reading panel.
    virtual void ShowRune1(int state) = 0;
    virtual void SetCastEnabled(bool enabled) = 0;
    virtual QPixmap PanelBackground() const = 0;
    // The main window's outer top left corner, in twips.
    virtual QPointF WindowPlace() const = 0;

    // The about window hides the main window while it is open.
    virtual void SetWindowShown(bool shown) = 0;
};

} // namespace tessivar
