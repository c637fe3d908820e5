#pragma once
// What the spread editor knows without a window: its tabs (one for each spread of the spread
// table that has one, six today) with their boxes and colours, how
// its header lays them out and in which order Reset empties them, and the small rules the
// window applies (digit keys, finding an entry of the rune list from a box text).
#include "casting/twips.h"
#include "catalogue/runetables.h"

#include <QColor>
#include <QString>
#include <vector>

namespace tessivar {

// One box of a tab: where it sits on the tab control and the plain label that names it. Box
// k edits position k of the tab's spread.
struct EditorBoxInfo {
    int left = 0; // box place within the tab control, twips; every box is 915 x 840
    int top = 0;
    QString caption;       // the naming label's text, empty for the Odins Rune box
    TwipsRect captionRect; // its place and size within the tab control
    bool captionCentred = false;
};

inline constexpr int EditorBoxWidth = 915;
inline constexpr int EditorBoxHeight = 840;

struct EditorTabInfo {
    QString tabCaption; // with its access key, "&Odins Rune"
    QString spread;     // the main window's caption while the tab is current
    QString boxName;    // the box array's name; boxes are "<boxName>_<k>", the Odins box "lblOdinEdit"
    QColor normal;
    QColor selected;
    std::vector<EditorBoxInfo> boxes; // in PositionIndex order
    int boxCount() const { return static_cast<int>(boxes.size()); }
    // The objectName of box k.
    QString boxObjectName(int k) const;
};

// The tabs in the spread table's order, 0 "&Odins Rune" to 5 "Rectificatio&n".
const std::vector<EditorTabInfo>& EditorTabs();
int EditorTabCount();
// The header holds the tabs in rows of three, as many rows as they fill.
inline constexpr int EditorTabsPerRow = 3;
int EditorHeaderRows();
// Every tab once, in the order Reset empties them: by each tab's reset step.
const std::vector<int>& EditorResetOrder();

// The first entry of the rune list (SortedRuneList) whose text is the ending of boxText, or -1.
int EntryEndingBoxText(const QString& boxText);

// The digit 1..6 a released key stands for (main row 49..54, keypad 97..102), or 0.
int DigitOfKeyCode(int keyCode);

// The hover hints of the editor's controls.
namespace EditorHints {
extern const QString TabControl;
extern const QString Ok;
extern const QString Cancel;
extern const QString Reset;
extern const QString Remember;
} // namespace EditorHints

inline const QString IncompleteSpreadMessage = QStringLiteral("Please Select all Runes for the Spread");

} // namespace tessivar
