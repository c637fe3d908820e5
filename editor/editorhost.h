#pragma once
// What the spread editor needs of the main window: the spread on show and the display
// operations it composes a spread with. The main window is the one implementation.
#include "casting/spreadstate.h"

#include <QString>

class QWidget;

namespace tessivar {

class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual SpreadState& State() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual QWidget* DialogParent() = 0;

    virtual void BackupSpread() = 0;
    virtual void RestoreSpread() = 0;
    virtual void SetSpreadMenuEnabled(bool enabled) = 0;
    virtual void SetDetailsItems(bool shown) = 0;
    virtual void ResetPositionLabels() = 0;
    virtual void ClearSpreadDisplay() = 0;
    virtual void SetPositionsMenu() = 0;
    virtual void HideReadingPanel() = 0;

    // A position image takes the picture of a rune state (a state outside 0..40 leaves it).
    virtual void SetPositionPicture(const QString& image, int state) = 0;
    // Shows a position image, and its label when it has one.
    virtual void ShowPosition(const QString& image, const QString& label) = 0;
};

} // namespace tessivar
