#pragma once
// What the spread editor needs of the main window: the spread on show, read only, and what
// it wants done on the window as it composes a spread there, which the window does in its
// own order: the spread on show set aside, a spread composed position by position, the
// composed spread accepted, or the earlier one put back. The main window is the one
// implementation.
#include "casting/spreadstate.h"

#include <QString>

class QWidget;

namespace tessivar {

class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual const SpreadState& State() const = 0;
    virtual QWidget* DialogParent() = 0;

    // The editor opens: the spread on show set aside (the Spread menu disabled until OK or
    // Cancel), every rune cleared, the labels in their base colours.
    virtual void SetAsideForEditor() = 0;
    // The editor's load: nothing shown, the caption the spread of its first tab, and that
    // spread's Positions menu.
    virtual void StartComposing(const QString& spread) = 0;
    // Another tab: nothing shown, the caption the tab's spread.
    virtual void ComposeSpread(const QString& spread) = 0;
    // A pick for a position of the spread the caption names: the position holds the rune,
    // and its image shows the rune's picture (a value outside 0..40 leaves the picture),
    // with its label when it has one.
    virtual void ComposePosition(int position, RuneState state) = 0;
    // OK, before it checks the spread: the Spread Details items hidden, the Positions menu
    // of the caption's spread.
    virtual void OfferComposedSpread() = 0;
    // OK for a complete spread: the spread counts as shown, the Spread menu is usable again
    // and the labels take their base colours.
    virtual void AcceptComposedSpread() = 0;
    // Cancel: the caption the editor opened over; the spread shown then back with its own
    // pictures when one was, else nothing shown; the Spread menu usable again.
    virtual void PutBackAfterEditor(const QString& caption, bool spreadWasShown) = 0;
};

} // namespace tessivar
