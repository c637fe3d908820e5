/*
 * Turns the spread table into the tabs and boxes of the editor and holds the small lookups its
 * window needs. EditorTabs() builds its list once, on first use, and the tab count and header rows
 * follow from it. A tab's number is its place in that list, which leaves out spreads without a
 * tab, so it is not an index into SpreadPositions(). EditorResetOrder() counts the same way.
 */
#include "editor/editortables.h"

#include "casting/spreadpositions.h"

#include <algorithm>
#include <cmath>

namespace tessivar {

// A lone box has the bare name; with several, box 2 of the name "B" is "B_2".
QString EditorTabInfo::boxObjectName(int k) const {
    if (boxCount() == 1) return boxName;
    return QStringLiteral("%1_%2").arg(boxName).arg(k);
}

const std::vector<EditorTabInfo>& EditorTabs() {
    // One tab for each spread of the table that has one, with a box for each position: the
    // main window shows each pick where a cast would.
    static const std::vector<EditorTabInfo> tabs = [] {
        std::vector<EditorTabInfo> out;
        for (const SpreadDefinition& spread : SpreadPositions()) {
            if (!spread.editorTab) continue;
            const EditorTab& tab = *spread.editorTab;
            // info refers into out and stays good only until the next emplace_back, so the boxes
            // are added within the same pass.
            EditorTabInfo& info = out.emplace_back(
                EditorTabInfo{tab.caption, spread.spread, tab.boxName, tab.normal, tab.selected, {}});
            for (const SpreadPosition& p : spread.positions)
                info.boxes.push_back(EditorBoxInfo{p.editorBox.left, p.editorBox.top, p.editorBox.caption,
                                                   p.editorBox.captionRect, p.editorBox.captionCentred});
        }
        return out;
    }();
    return tabs;
}

int EditorTabCount() { return static_cast<int>(EditorTabs().size()); }

// Rounds up: 6 tabs give (6 + 2) / 3 = 2 rows, and a seventh would give 3.
int EditorHeaderRows() { return (EditorTabCount() + EditorTabsPerRow - 1) / EditorTabsPerRow; }

const std::vector<int>& EditorResetOrder() {
    static const std::vector<int> order = [] {
        std::vector<int> tabs;
        std::vector<int> steps;
        for (const SpreadDefinition& spread : SpreadPositions())
            if (spread.editorTab) steps.push_back(spread.editorTab->resetStep);
        for (int t = 0; t < static_cast<int>(steps.size()); ++t) tabs.push_back(t);
        // Sorts tab numbers by their steps; tabs with equal steps keep the table's order. Steps 2,
        // 0, 1 give the order 1, 2, 0.
        std::stable_sort(tabs.begin(), tabs.end(), [&](int a, int b) {
            return steps[static_cast<std::size_t>(a)] < steps[static_cast<std::size_t>(b)];
        });
        return tabs;
    }();
    return order;
}

// Comparing endings passes over the line break in front of a box's text. "Algiz (Reversed)" does
// not match the entry "Algiz", since it ends differently. An empty text gives -1.
int EntryEndingBoxText(const QString& boxText) {
    const auto& list = SortedRuneList();
    for (int i = 0; i < RuneListCount; ++i)
        if (boxText.endsWith(list[static_cast<std::size_t>(i)].text)) return i;
    return -1;
}

// Codes 51 and 99 both give 3.
int DigitOfKeyCode(int keyCode) {
    if (keyCode >= 49 && keyCode <= 54) return keyCode - 48;
    if (keyCode >= 97 && keyCode <= 102) return keyCode - 96;
    return 0;
}

namespace EditorHints {
const QString TabControl = QStringLiteral(
    "To use the spread editor, select the tab for the spread you want to create and then click on a Rune "
    "position. Then select a Rune from the list. When you have selected all Runes for the spread, click Ok.");
const QString Ok =
    QStringLiteral("When you have finished creating your Rune Spread, click on \"Ok\" to return to "
                   "the program and view your new spread.");
const QString Cancel =
    QStringLiteral("Clicking \"Cancel\" will close the Spread Editor and return you to the program. If a "
                   "Rune Spread was cast "
                   "prior to using the Spread Editor, it will still be present for viewing.");
const QString Reset = QStringLiteral("The Reset Button will clear all entries made in the Spread Editor.");
const QString Remember = QStringLiteral(
    "Remembers your edited Spreads in progress, whether complete or not when you close the Spread Editor.You "
    "can then return to the Spread Editor to further edit your Spreads, or select them for viewing.");
} // namespace EditorHints

} // namespace tessivar
