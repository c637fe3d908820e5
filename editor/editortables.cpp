#include "editor/editortables.h"

#include "casting/spreadpositions.h"

#include <algorithm>
#include <cmath>

namespace tessivar {

namespace {

struct BoxPlace {
    int left, top;
    const char* caption;
    TwipsRect captionRect;
    bool centred;
};

// A tab's boxes with the main window's image and label of each position taken from the
// spread table, so that the editor shows every pick where a cast would.
std::vector<EditorBoxInfo> Boxes(const QString& spread, std::initializer_list<BoxPlace> places) {
    const SpreadDefinition* def = SpreadOf(spread);
    std::vector<EditorBoxInfo> boxes;
    int k = 0;
    for (const BoxPlace& p : places) {
        const SpreadPosition& position = def->positions[static_cast<std::size_t>(k++)];
        boxes.push_back(EditorBoxInfo{p.left, p.top, QString::fromUtf8(p.caption), p.captionRect, p.centred,
                                      position.image, position.label});
    }
    return boxes;
}

} // namespace

QString EditorTabInfo::boxObjectName(int k) const {
    if (boxCount() == 1) return boxName;
    return QStringLiteral("%1_%2").arg(boxName).arg(k);
}

const std::array<EditorTabInfo, EditorTabCount>& EditorTabs() {
    static const std::array<EditorTabInfo, EditorTabCount> tabs = {{
        {QStringLiteral("&Odins Rune"), SpreadNames::Odin, QStringLiteral("lblOdinEdit"), Colors::Blue,
         Colors::Red, Boxes(SpreadNames::Odin, {{1395, 2805, "", {}, false}})},
        {QStringLiteral("&Three Rune"), SpreadNames::ThreeRune, QStringLiteral("ThreeRune"), Colors::Red,
         Colors::White,
         Boxes(SpreadNames::ThreeRune, {{2610, 2970, "Overview", {2625, 3900, 900, 225}, true},
                                        {1380, 2970, "Challenge", {1395, 3900, 900, 225}, true},
                                        {150, 2970, "Action", {165, 3900, 900, 225}, true}})},
        {QStringLiteral("&Five Rune"), SpreadNames::FiveRune, QStringLiteral("lbl5Rune"), Colors::Magenta,
         Colors::Yellow,
         Boxes(SpreadNames::FiveRune, {{585, 780, "Overview", {1635, 1050, 855, 195}, false},
                                       {585, 1890, "Challenge", {1635, 2190, 855, 195}, false},
                                       {585, 3000, "Action", {1635, 3300, 855, 195}, false},
                                       {585, 4110, "Sacrifice", {1635, 4410, 855, 195}, false},
                                       {585, 5220, "Outcome", {1635, 5520, 855, 195}, false}})},
        {QStringLiteral("&Runic Cross"), SpreadNames::RunicCross, QStringLiteral("RuneCross"), Colors::Green,
         Colors::Red,
         Boxes(SpreadNames::RunicCross, {{2580, 2835, "Past", {2580, 3735, 900, 225}, true},
                                         {1365, 3630, "Now", {1380, 4545, 900, 225}, true},
                                         {165, 2835, "Future", {165, 3735, 900, 225}, true},
                                         {1365, 4980, "Foundation", {1380, 5865, 900, 225}, true},
                                         {1365, 2130, "Challenge", {1380, 3030, 900, 225}, true},
                                         {1365, 780, "Outcome", {1380, 1680, 900, 225}, true}})},
        {QStringLiteral("Three &Life"), SpreadNames::ThreeLife, QStringLiteral("ThreeLife"), Colors::Blue,
         Colors::Red,
         Boxes(SpreadNames::ThreeLife, {{2610, 2835, "Birth and Childhood", {2610, 3750, 900, 465}, true},
                                        {1380, 2835, "Present", {1380, 3750, 900, 465}, true},
                                        {165, 2835, "Future in This Life", {165, 3750, 900, 465}, true},
                                        {1380, 4665, "Past Incarnation", {1380, 5625, 900, 465}, true},
                                        {1380, 915, "Future Incarnation", {1380, 1830, 900, 465}, true}})},
        {QStringLiteral("Rectificatio&n"), SpreadNames::Rectification, QStringLiteral("lblRectify"),
         Colors::Yellow, Colors::Red,
         Boxes(SpreadNames::Rectification,
               {{585, 780, "What Happened?", {1635, 1020, 1560, 495}, false},
                {585, 1890, "Your Thoughts concerning what happened", {1635, 1980, 1560, 1140}, false},
                {585,
                 3000,
                 "What would you have done differently if you had the chance?",
                 {1635, 3090, 1560, 1140},
                 false},
                {585,
                 4110,
                 "What expectations or results would you like to obtain?",
                 {1635, 4200, 1560, 1140},
                 false},
                {585, 5220, "What have you learned from this experience?", {1635, 5310, 1560, 705}, false}})},
    }};
    return tabs;
}

int EntryEndingBoxText(const QString& boxText) {
    const auto& list = SortedRuneList();
    for (int i = 0; i < RuneListCount; ++i)
        if (boxText.endsWith(list[static_cast<std::size_t>(i)].text)) return i;
    return -1;
}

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
