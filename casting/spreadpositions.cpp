/*
 * Holds the one table that describes the spreads and answers lookups on it. SpreadRows() spells
 * the rows out; Table's constructor then walks them, numbers a reader for each distinct image and
 * writes it back into the positions that show that image. The table is built on first use and not
 * changed afterwards, so the references and pointers handed out into it stay valid. Searches
 * compare captions or image names exactly, and those that return a pointer give nullptr when
 * nothing matches. Row order matters: it numbers the readers and decides which single-rune spread
 * stands in for the initial caption.
 */
#include "casting/spreadpositions.h"

#include <algorithm>

namespace tessivar {

namespace {

using P = SpreadPosition;
using E = EditorBoxPlace;

// The single rune of "Odins Rune" and "Yes or No".
P SingleRune(int editorLeft, int editorTop) {
    // The label stays empty on purpose of the table's rules: singleRune() is true only for a lone
    // position without a label. With a label, the spread would enter LabelledSpreads(), and
    // DesignPlaces() would record a place for that label.
    return P{.image = SingleRuneImage,
             .imagePlace = {1560, 1680, 1800, 2400},
             .editorBox = E{editorLeft, editorTop, QString(), {}, false}};
}

// The five images "Five Rune Spread" lays out and "Rectification Spread" borrows.
TwipsRect FiveRuneImage(int k) {
    // k is the position index, 0 to 4, and is not checked. The third image, k = 2, stands at left
    // 1860, top 2625, and is 795 x 1095.
    static constexpr int tops[] = {60, 1350, 2625, 3900, 5175};
    return {1860, tops[k], 795, 1095};
}
// Both spreads name their images through this array, so the names match exactly, and that match is
// what makes them share readers.
const char* const FiveRuneImages[] = {"img5RuneOvr", "img5RuneChal", "img5RuneAct", "img5RuneSac",
                                      "img5RuneOut"};
// Their boxes stand in a column on both editor tabs.
constexpr int FiveRuneBoxTops[] = {780, 1890, 3000, 4110, 5220};

// Writes the rows in menu order, leaving each position's reader at its default for Table to fill
// in. The numbers in printOrder and redrawOrder are indexes into the same row's positions, so
// adding or moving a position means revising both: {2, 1, 0} in the Three Rune row prints Action,
// Challenge, Overview. Position items are not unique to a row; mnuOverview serves both Three Rune
// and Five Rune, so the spread must be known as well to find the position. Yes or No has no
// editorTab, and its editor box place is therefore just 0, 0.
std::vector<SpreadDefinition> SpreadRows() {
    // clang-format off
    return {
        {.spread = SpreadNames::Odin, .menuItem = "mnuOdin",
         .menuCaption = "&Odins Rune", .popupCaption = "&Odins Rune",
         .positions = {SingleRune(1395, 2805)},
         .instructions = {"mnuInsOdin", "&Odins Rune", "txtHelpOdin", "odin"},
         .printTitle = SpreadNames::Odin, .printOrder = {0}, .redrawOrder = {0},
         .editorTab = EditorTab{"&Odins Rune", "lblOdinEdit", Colors::Blue, Colors::Red, 0}},

        {.spread = SpreadNames::ThreeRune, .menuItem = "mnuThrRune",
         .menuCaption = "&Three  Rune Spread", .popupCaption = "&Three Rune Spread",
         .positions = {
             {"Overview", "imgThrRuneOvr", {3645, 2505, 900, 1200}, "lblThrRuneOvr", {3510, 3795, 1170, 405},
              "Overview", "mnuOverview", {}, {2610, 2970, "Overview", {2625, 3900, 900, 225}, true}},
             {"Challenge", "imgThrRuneChal", {2000, 2500, 900, 1200}, "lblThrRuneChal", {1860, 3800, 1170, 405},
              "Challenge", "mnuThrRuneChal", {}, {1380, 2970, "Challenge", {1395, 3900, 900, 225}, true}},
             {"Action", "imgThrRuneAct", {200, 2505, 900, 1200}, "lblThrRuneAct", {140, 3795, 1170, 405},
              "Action", "mnuAction", {}, {150, 2970, "Action", {165, 3900, 900, 225}, true}}},
         .base = Colors::Red, .highlight = Colors::White,
         .instructions = {"mnuInsThrRune", "&Three Rune Spread", "txtHelpThrRune", "threerune"},
         .printTitle = SpreadNames::ThreeRune, .printOrder = {2, 1, 0}, .redrawOrder = {2, 1, 0},
         .restoredElements = 3,
         .editorTab = EditorTab{"&Three Rune", "ThreeRune", Colors::Red, Colors::White, 1}},

        {.spread = SpreadNames::FiveRune, .menuItem = "mnuFiveRune",
         .menuCaption = "&Five Rune Spread", .popupCaption = "&Five Rune Spread",
         .positions = {
             {"Overview", FiveRuneImages[0], FiveRuneImage(0), "lbl5RuneOvr", {2775, 495, 960, 270},
              "Overview", "mnuOverview", {}, {585, FiveRuneBoxTops[0], "Overview", {1635, 1050, 855, 195}}},
             {"Challenge", FiveRuneImages[1], FiveRuneImage(1), "lbl5RuneChal", {2775, 1785, 960, 270},
              "Challenge", "mnuThrRuneChal", {}, {585, FiveRuneBoxTops[1], "Challenge", {1635, 2190, 855, 195}}},
             {"Action", FiveRuneImages[2], FiveRuneImage(2), "lbl5RuneAct", {2775, 3030, 960, 270},
              "Action", "mnuAction", {}, {585, FiveRuneBoxTops[2], "Action", {1635, 3300, 855, 195}}},
             {"Sacrifice", FiveRuneImages[3], FiveRuneImage(3), "lbl5RuneSac", {2775, 4305, 960, 270},
              "Sacrifice", "mnuSacrifice", {}, {585, FiveRuneBoxTops[3], "Sacrifice", {1635, 4410, 855, 195}}},
             {"Outcome", FiveRuneImages[4], FiveRuneImage(4), "lbl5RuneOut", {2775, 5595, 960, 270},
              "Outcome", "mnuOutcome", {}, {585, FiveRuneBoxTops[4], "Outcome", {1635, 5520, 855, 195}}}},
         .base = Colors::Magenta, .highlight = Colors::Yellow, .labelsCentred = false,
         .instructions = {"mnuInsFiveRune", "&Five Rune Spread", "txtHelpFiveRune", "fiverune"},
         .printTitle = SpreadNames::FiveRune, .printOrder = {4, 3, 2, 1, 0}, .redrawOrder = {0, 1, 2, 3, 4},
         .restoredElements = 6,
         .editorTab = EditorTab{"&Five Rune", "lbl5Rune", Colors::Magenta, Colors::Yellow, 4}},

        {.spread = SpreadNames::RunicCross, .menuItem = "mnuRuneCrs",
         .menuCaption = "&Runic Cross", .popupCaption = "&Runic Cross",
         .positions = {
             {"Past", "imgRcPast", {3795, 2490, 795, 1095}, "lblRcPast", {3885, 3600, 630, 270},
              "Past", "mnuPast", {}, {2580, 2835, "Past", {2580, 3735, 900, 225}, true}},
             {"Now", "imgRcNow", {2040, 3240, 795, 1095}, "lblRcNow", {2145, 4365, 585, 270},
              "Now", "mnuNow", {}, {1365, 3630, "Now", {1380, 4545, 900, 225}, true}},
             {"Future", "imgRcFuture", {285, 2490, 795, 1095}, "lblRcFuture", {330, 3600, 705, 270},
              "Future", "mnuFuture", {}, {165, 2835, "Future", {165, 3735, 900, 225}, true}},
             {"Foundation", "imgRcFound", {2040, 4845, 795, 1095}, "lblRcFound", {1845, 5970, 1185, 270},
              "Foundation", "mnuFoundation", {}, {1365, 4980, "Foundation", {1380, 5865, 900, 225}, true}},
             {"Challenge", "imgRcChal", {2040, 1650, 795, 1095}, "lblRcChal", {1905, 2715, 1065, 270},
              "Challenge", "mnuChallenge", {}, {1365, 2130, "Challenge", {1380, 3030, 900, 225}, true}},
             {"Outcome", "imgRcOut", {2040, 75, 795, 1095}, "lblRcOut", {1950, 1185, 945, 270},
              "Outcome", "mnuOutcome", {}, {1365, 780, "Outcome", {1380, 1680, 900, 225}, true}}},
         .base = Colors::Green, .highlight = Colors::Red,
         .instructions = {"mnuInsRuneCross", "&Runic Cross", "txtHelpRuneCross", "runecross"},
         // The printout ends on the cross's centre: Past, and then Now.
         .printTitle = "Runic Cross Spread", .printOrder = {5, 4, 3, 2, 0, 1}, .redrawOrder = {4, 3, 2, 1, 5, 0},
         .restoredElements = 6,
         .editorTab = EditorTab{"&Runic Cross", "RuneCross", Colors::Green, Colors::Red, 2}},

        {.spread = SpreadNames::ThreeLife, .menuItem = "mnuThrLife",
         .menuCaption = "Three &Life Spread", .popupCaption = "Three &Life Spread",
         .positions = {
             {"Birth and Childhood", "imgThrLfBirth", {3795, 2370, 900, 1200}, "lblThrLfBirth", {3660, 3645, 1155, 510},
              "Birth and Childhood", "mnuBirthChild", {},
              {2610, 2835, "Birth and Childhood", {2610, 3750, 900, 465}, true}},
             {"Present", "imgThrLfPresent", {1995, 2370, 900, 1200}, "lblThrLfPresent", {1935, 3645, 1020, 330},
              "Present", "mnuPresent", {}, {1380, 2835, "Present", {1380, 3750, 900, 465}, true}},
             {"Future in This Life", "imgThrLfFutLf", {195, 2370, 900, 1200}, "lblThrLfFutLf", {75, 3645, 1155, 510},
              "Future in This Life", "mnuFutLf", {},
              {165, 2835, "Future in This Life", {165, 3750, 900, 465}, true}},
             {"Past Incarnation", "imgThrLfPastInc", {1995, 4470, 900, 1200}, "lblThrLfPastInc", {1770, 5715, 1365, 510},
              "Past Incarnation", "mnuPastInc", {},
              {1380, 4665, "Past Incarnation", {1380, 5625, 900, 465}, true}},
             {"Future Incarnation", "imgThrLfFutInc", {2025, 210, 900, 1200}, "lblThrLfFutInc", {1875, 1485, 1155, 510},
              "Future Incarnation", "mnuFutInc", {},
              {1380, 915, "Future Incarnation", {1380, 1830, 900, 465}, true}}},
         .base = Colors::Blue, .highlight = Colors::Red,
         .instructions = {"mnuInsThrLife", "Three &Life Spread", "txtHelpThrLife", "threelife"},
         .printTitle = SpreadNames::ThreeLife, .printOrder = {4, 3, 2, 1, 0}, .redrawOrder = {0, 4, 2, 3, 1},
         .restoredElements = 5,
         .editorTab = EditorTab{"Three &Life", "ThreeLife", Colors::Blue, Colors::Red, 3}},

        // The Five Rune images with five question labels of its own.
        {.spread = SpreadNames::Rectification, .menuItem = "mnuRectification",
         .menuCaption = "Rectificatio&n Spread", .popupCaption = "Rectificatio&n Spread",
         .positions = {
             {"Overview", FiveRuneImages[0], FiveRuneImage(0), "lblRectify1", {2775, 495, 1650, 885},
              "What Happened?", "mnuOverviewRectify", {},
              {585, FiveRuneBoxTops[0], "What Happened?", {1635, 1020, 1560, 495}}},
             {"Thoughts", FiveRuneImages[1], FiveRuneImage(1), "lblRectify2", {2775, 1575, 1650, 885},
              "Your Thoughts concerning what happened", "mnuThoughts", {},
              {585, FiveRuneBoxTops[1], "Your Thoughts concerning what happened", {1635, 1980, 1560, 1140}}},
             {"Correction", FiveRuneImages[2], FiveRuneImage(2), "lblRectify3", {2775, 2760, 1650, 885},
              "What would you have done differently if you had the chance?", "mnuCorrection",
              "Corrections",
              {585, FiveRuneBoxTops[2], "What would you have done differently if you had the chance?", {1635, 3090, 1560, 1140}}},
             {"Expectations", FiveRuneImages[3], FiveRuneImage(3), "lblRectify4", {2775, 4095, 1650, 885},
              "What expectations or results would you like to obtain?", "mnuExpectations", {},
              {585, FiveRuneBoxTops[3], "What expectations or results would you like to obtain?", {1635, 4200, 1560, 1140}}},
             {"Knowledge", FiveRuneImages[4], FiveRuneImage(4), "lblRectify5", {2775, 5385, 1650, 885},
              "What have you learned from this experience?", "mnuKnowledge", {},
              {585, FiveRuneBoxTops[4], "What have you learned from this experience?", {1635, 5310, 1560, 705}}}},
         .base = Colors::Yellow, .highlight = Colors::Red, .labelsCentred = false,
         .instructions = {"mnuInsRectification", "R&ectification Spread", "txtHelpRectification", "rectification"},
         .printTitle = SpreadNames::Rectification, .printOrder = {4, 3, 2, 1, 0}, .redrawOrder = {0, 1, 2, 3, 4},
         .restoredElements = 6,
         .editorTab = EditorTab{"Rectificatio&n", "lblRectify", Colors::Yellow, Colors::Red, 5},
         .drawsAnotherRune = true},

        {.spread = SpreadNames::YesNo, .menuItem = "mnuYesNo",
         .menuCaption = "&Yes or No", .popupCaption = "&Yes or No",
         .positions = {SingleRune(0, 0)},
         .instructions = {"mnuInsYesNo", "Yes or &No Spread", "txtHelpYesNo", "yesno"},
         .printTitle = SpreadNames::YesNo, .printOrder = {0}, .redrawOrder = {0},
         .answersYesOrNo = true},
    };
    // clang-format on
}

// The table and its readers: one reader for each image, in the order the rows first name
// the images, reading the position at which the image first stands.
struct Table {
    // Must not grow or shrink once built: SpreadOf(), LabelledSpreads() and others hand out
    // pointers to its elements, which a reallocation would leave dangling.
    std::vector<SpreadDefinition> spreads = SpreadRows();
    // Kept so that the reader with index i is element i; ReaderOf() depends on it.
    std::vector<ReaderInfo> readers;
    Table() {
        for (SpreadDefinition& spread : spreads)
            for (int p = 0; p < spread.positionCount(); ++p) {
                // A reference to the stored row, not a copy, because the reader found below is
                // written into it.
                SpreadPosition& position = spread.positions[static_cast<std::size_t>(p)];
                // Looks for an earlier position with the same image. The search is linear, which
                // is cheap for twenty images and runs once.
                const auto known = std::find_if(readers.begin(), readers.end(), [&](const ReaderInfo& r) {
                    return r.image == position.image;
                });
                if (known != readers.end()) {
                    // A borrowed image keeps its first reader: the third Rectification position
                    // gets reader 6, as the third Five Rune position did, and Yes or No gets
                    // reader 0 from Odins Rune.
                    position.reader = known->reader;
                } else {
                    // The size before the push is the new element's index, so the number must be
                    // taken first. imgRune1 gets 0, imgThrRuneOvr 1 and imgRcPast 9.
                    position.reader = Reader(static_cast<int>(readers.size()));
                    // p is the index at the image's first use and stands for later uses too.
                    // Spreads that share an image must therefore have it at the same index, as
                    // Five Rune and Rectification do; otherwise the reader would name the wrong
                    // element for the second spread.
                    readers.push_back({position.reader, position.image, p});
                }
            }
    }
};

const Table& TheTable() {
    // A function-local static is built on the first call, even when that call comes from the
    // initialization of another static, as it does for Reader::Rune1 below.
    static const Table table;
    return table;
}

} // namespace

const std::vector<SpreadDefinition>& SpreadPositions() { return TheTable().spreads; }

const std::vector<ReaderInfo>& Readers() { return TheTable().readers; }

// The index is used unchecked, so the reader must come from the table. A default-made Reader has
// index 0 and yields the entry for imgRune1.
const ReaderInfo& ReaderOf(Reader r) { return Readers()[static_cast<std::size_t>(r.index())]; }

const ReaderInfo* ReaderOfImage(const QString& imageName) {
    for (const auto& r : Readers())
        if (r.image == imageName) return &r;
    return nullptr;
}

// Set during static initialization, and this builds the whole table at that point. The names,
// colours and SingleRuneImage the rows need are inline variables defined earlier in this
// translation unit, through the header, so they are ready by then. Static initializers in other
// source files must not rely on Rune1, since the order between files is not fixed.
const Reader Reader::Rune1 = [] {
    const ReaderInfo* single = ReaderOfImage(SingleRuneImage);
    // Falls back to a default Reader, index 0, should no row name the image.
    return single ? single->reader : Reader();
}();

const SpreadDefinition* SpreadOf(const QString& caption) {
    // Returns a pointer into the table; the caller does not own it. The initial caption "Tessivar"
    // matches no row and gives nullptr here.
    for (const auto& s : SpreadPositions())
        if (s.spread == caption) return &s;
    return nullptr;
}

bool IsSpreadName(const QString& caption) { return SpreadOf(caption) != nullptr; }

QStringList AllSpreadNames() {
    QStringList names;
    for (const auto& s : SpreadPositions()) names << s.spread;
    return names;
}

bool IsSingleRuneSpread(const QString& caption) {
    const SpreadDefinition* s = SpreadOf(caption);
    // The null test comes first, so an unknown caption gives false. So does "Tessivar", although
    // DisplayedSpread() resolves it to a single-rune spread.
    return s && s->singleRune();
}

const SpreadDefinition* DisplayedSpread(const QString& caption) {
    if (caption != SpreadNames::Initial) return SpreadOf(caption);
    for (const auto& s : SpreadPositions())
        if (s.singleRune()) return &s;
    return nullptr;
}

const std::vector<const SpreadDefinition*>& LabelledSpreads() {
    // Filled once, with pointers into the static table rather than copies, so an entry here and
    // the result of SpreadOf() for the same caption are the same address and can be compared.
    static const std::vector<const SpreadDefinition*> spreads = [] {
        std::vector<const SpreadDefinition*> out;
        for (const auto& s : SpreadPositions())
            if (!s.singleRune()) out.push_back(&s);
        return out;
    }();
    return spreads;
}

// Counts the uses of the image among the labelled spreads and needs the caption only when the
// count is not one. imgRcOut has one use and gives Runic Cross under whatever caption. img5RuneAct
// has two, so the caption decides: "Rectification Spread" gives that spread, while "Odins Rune"
// gives nullptr.
const SpreadDefinition* SpreadOfImage(const QString& image, const QString& caption) {
    const SpreadDefinition* only = nullptr;
    int users = 0;
    for (const SpreadDefinition* s : LabelledSpreads())
        for (const auto& p : s->positions)
            if (p.image == image) {
                only = s;
                ++users;
            }
    // A count of zero also goes on to the caption. That is the case for imgRune1, whose spreads
    // are not in LabelledSpreads(); the singleRune() test below then turns it away.
    if (users == 1) return only;
    const SpreadDefinition* named = SpreadOf(caption);
    if (!named || named->singleRune()) return nullptr;
    // The named spread must itself show the image. Under "Three Rune Spread", img5RuneAct is not
    // found here and the result is nullptr.
    for (const auto& p : named->positions)
        if (p.image == image) return named;
    return nullptr;
}

const SpreadDefinition* SpreadThatDrawsAnotherRune() {
    // The first flagged row wins, so a flag on a second row would have no effect through this
    // function. At present only Rectification sets it.
    for (const auto& s : SpreadPositions())
        if (s.drawsAnotherRune) return &s;
    return nullptr;
}

const HelpText& UsingTessivarText() {
    static const HelpText text{"mnuInsUseTessivar", "&Using Tessivar", "txtHelpUseTessivar", "usetessivar"};
    return text;
}

const HelpText& RuneHistoryText() {
    static const HelpText text{"mnuRuneHistory", "Histor&y of Runes", "txtRuneHistory", "runehistory"};
    return text;
}

// Builds a new list of copies on each call: the seven rows' texts in table order, then the two
// general ones. A new row adds its own text ahead of those two without a change here.
std::vector<HelpText> QuickInstructions() {
    std::vector<HelpText> texts;
    for (const auto& s : SpreadPositions()) texts.push_back(s.instructions);
    texts.push_back(UsingTessivarText());
    texts.push_back(RuneHistoryText());
    return texts;
}

} // namespace tessivar
