#pragma once
// What saving, loading and printing a spread need of the main window: the spread on show,
// the window's display operations, the Spread Details items, the save folder and the
// reading panel's background and texts. The main window is the one implementation.
#include "casting/spreadpositions.h"
#include "casting/spreadstate.h"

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

class RecordsHost {
public:
    virtual ~RecordsHost() = default;

    virtual SpreadState& State() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // The window that message boxes and file dialogs belong to.
    virtual QWidget* DialogParent() = 0;
    // The folder the Open and Save dialogs start in.
    virtual QString DefaultSaveDirectory() const = 0;
    // The reading panel's background picture, which the dialogs take as theirs.
    virtual QPixmap PanelBackground() const = 0;

    // The Spread Details items of the File menu and the File popup.
    virtual bool DetailsItemShown() const = 0;
    virtual void SetDetailsItems(bool shown) = 0;
    // The loaded description, in the reading panel's description box.
    virtual void SetDescriptionText(const QString& text) = 0;

    virtual void BackupSpread() = 0;
    virtual void RestoreSpread() = 0;
    virtual void SetSpreadMenuEnabled(bool enabled) = 0;
    virtual void ResetPositionLabels() = 0;
    virtual void ClearSpreadDisplay() = 0;
    virtual void DisplaySpread() = 0;
    virtual void SetPositionsMenu() = 0;
    virtual void HideReadingPanel() = 0;
    virtual void HideHelpTexts() = 0;

    // A position's reader, and the texts it left in the reading panel.
    virtual void ShowPositionReading(Reader reader) = 0;
    virtual PanelReading ReadingOnPanel() const = 0;
};

} // namespace tessivar
