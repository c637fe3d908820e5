/*
 * Holds the table of rune positions that the Positions menus are built from, with the captions and
 * the explanation of each, and answers questions about it. A position is known everywhere by its
 * item name, which also names its menu action and is what a SpreadPosition refers to in
 * positionItem. The table and the popup's order are each built at their first use and stay
 * unchanged afterwards, so references and pointers into them can be kept. The last two functions
 * go the other way, from an item name to the spreads that use it.
 */
#include "casting/positionitems.h"

#include <algorithm>

namespace tessivar {

namespace {
// Two line ends, which leave one blank line between the question that opens some of the texts and
// the explanation after it.
const QString CRLF2 = QStringLiteral("\r\n\r\n");
}

// clang-format off
const std::vector<PositionItem>& PositionItems() {
    // Built at the first call and kept until the program ends. That call reads CRLF2, so it must
    // not come from the initializer of a global in another source file, which may run before CRLF2
    // is set. The row order is the order of the bar's Positions menu. Captions may repeat, as
    // "&Challenge" does for mnuThrRuneChal and mnuChallenge, so a row is told apart by its item
    // name alone, which must be unique. A sixth value, given for mnuPast, is the item it goes
    // before in the popup; rows without one leave popupBefore empty.
    static const std::vector<PositionItem> items = {
        {"mnuOverview", "O&verview", "O&verview", "Overview",
         "This Rune position will give you a general understanding of the nature of your question, or situation of "
         "which you are reflecting upon.  This Rune can help you get a better understanding of the situation or "
         "matter that you are consulting the Runes about."},
        {"mnuThrRuneChal", "&Challenge", "&Challenge", "Challenge",
         "This Rune represents the Challenge ahead of you in relation to the question or situation being addressed. "
         "  The Rune in this position will help you to see obstacles, or setbacks that you might encounter in "
         "regards to the matter in which you are dealing with."},
        {"mnuAction", "&Action", "&Action", "Action",
         "The Rune in the Action position represents the best action to take in relation to the question asked, or "
         "the matter which you are dealing with at this time.  This Rune will help you make a decision on what you "
         "should do or not do.  Sometimes, the best action to take will be no action at all."},
        {"mnuSacrifice", "&Sacrifice", "&Sacrifice", "Sacrifice",
         "The Rune in this position relates to the fact that you have options, or choices in your life which you "
         "need to remove or discard in order to obtain your goal or outcome."},
        {"mnuPast", "&Past", "&Past", "Past",
         "This Rune represents the Past and your past experience in relation to the question or matter being "
         "considered.  It can show you what needs to be changed, or what could have been done differently, in "
         "regards to this matter.  Past experiences can be a valuable lesson in how you might yet improve upon "
         "your own future.",
         "mnuSacrifice"},
        {"mnuNow", "&Now", "&Now", "Now",
         "This Rune represents You now, in reference to the matter being considered at the present time.  The Now "
         "position is comparable to the Overview position within the Three Rune Spread."},
        {"mnuFuture", "&Future", "&Future", "Future",
         "This Rune represents events and influences that may unfold as  your challenge is addressed. This Rune "
         "will help you see possible problems or obstacles heading your way. It can also be an indication of "
         "happiness and improvements that will be realized in the future."},
        {"mnuFoundation", "Foun&dation", "Foun&dation", "Foundation",
         "This Rune represents the foundation or basis of the situation being considered. This Rune can help you "
         "pinpoint important aspects of your situation, in respect to your environment and surroundings, and also "
         "in relation to family, friends, or other acquaintances."},
        {"mnuChallenge", "&Challenge", "&Challenge", "Challenge",
         "This Rune represents the Challenge or obstacles in your path, in relation to the matter being "
         "considered. This Rune can help you see possible setbacks or delays in reaching your final outcome in "
         "regards to the situation."},
        {"mnuOutcome", "&Outcome", "&Outcome", "Outcome",
         "This Rune represents the final outcome in relation to the matter or situation being addressed. This Rune "
         "can be an aid in making a final decision on what to do, or not do."},
        {"mnuBirthChild", "&Birth and Childhood", "&Birth and Childhood", "Birth and Childhood",
         "This Rune represents the Birth and Childhood of your present life. This Rune can reveal many aspects "
         "concerning the beginning and early years of your present life."},
        {"mnuPresent", "&Present", "&Present", "Present",
         "This Rune represents your present life. Where you are at right now in your total pathway. This Rune "
         "should be compared with the Rune in the Birth and Childhood position, as well as the Rune in the Future "
         "in this Life position in order to give you a realization of your complete path within this life."},
        {"mnuFutLf", "&Future in This Life", "&Future in This Life",
         "Future in This Life",
         "This Rune reveals your Future in your present life. It can give you an idea of what to expect in the "
         "future, as well as help you to avoid possible obstacles that may be heading your way. You should regard "
         "this Rune position as one of great importance."},
        {"mnuPastInc", "Pas&t Incarnation", "Pa&st Incarnation",
         "Past Incarnation",
         "This Rune represents your Past Incarnation.  It can help you to discover the lessons that you still need "
         "to learn within your full life pathway.  It can also reveal the lessons that you have already learned on "
         "your journey.  This Rune can help you determine how you have progressed from your earlier life "
         "pathways."},
        {"mnuFutInc", "F&uture Incarnation", "F&uture Incarnation",
         "Future Incarnation",
         "This Rune represents your Future Incarnation. You can compare this Rune to what is revealed by your "
         "Present position, as well as your Past Incarnation position.  This can also help guide you through your "
         "total lives journey."},
        {"mnuOverviewRectify", "&Overview", "&Overview",
         "Overview",
         "What Happened?" + CRLF2 +
             "This position represents a basic overview of the situation that you are addressing. It is meant to "
             "shed light and bring into focus all of the complexities that created the situation being considered."},
        {"mnuThoughts", "&Thoughts", "&Thoughts", "Thoughts",
         "Thoughts concerning what happened." + CRLF2 +
             "This rune can help bring to light any emotions and feelings that you and others have experienced, or "
             "are still feeling in relation to the matter or situation being addressed."},
        {"mnuCorrection", "&Correction", "&Correction",
         "Correction",
         "What would you have done differently if you had the chance?" + CRLF2 +
             "This position can help you gain insight for self improvement. The Rune in this position can help you "
             "realize amendments or changes that should be considered, or even old ways and habits that need to be "
             "discarded."},
        {"mnuExpectations", "&Expectations", "&Expectations",
         "Expectations",
         "What expectations or results would you like to obtain?" + CRLF2 +
             "This Rune can help to guide you in the right direction for realizing your goal in relation to the "
             "matter or situation being addressed. It can also assist in setting new goals for improvement."},
        {"mnuKnowledge", "&Knowledge", "&Knowledge", "Knowledge",
         "What have you learned from this experience?" + CRLF2 +
             "This Rune represents an overall summary related to the matter or situation being pondered. It can be "
             "helpful for understanding what lessons have been learned, what improvements could be made, and can "
             "also provide insight for emotional strength and stability."},
    };
    return items;
}
// clang-format on

const PositionItem* PositionItemNamed(const QString& item) {
    // A plain search from the top with an exact, case-sensitive comparison. The pointer leads into
    // the static table, so the caller neither deletes it nor has to copy the row.
    for (const auto& p : PositionItems())
        if (p.item == item) return &p;
    // An unknown name is an ordinary result, not an error: callers test for null, as the popup's
    // Positions loop in MainMenus does.
    return nullptr;
}

// Starts from the table's order and then moves each item that names a popupBefore to the place
// just ahead of that one. With the rows above, mnuAction, mnuSacrifice, mnuPast, mnuNow becomes
// mnuAction, mnuPast, mnuSacrifice, mnuNow. It takes the rows as a parameter, so the rule does not
// depend on the static table.
QStringList PopupOrderOf(const std::vector<PositionItem>& items) {
    QStringList order;
    for (const auto& p : items) order << p.item;
    // The loop walks the rows and not the list, so moving names within the list does not disturb
    // it. Two items that name the same target keep their table order: X and then Y, both before T,
    // end as X, Y, T.
    for (const auto& p : items) {
        // An item with no target, or with a target that is not in the list, stays where it is. The
        // test comes before the removal, so no item is lost for a wrong name.
        if (p.popupBefore.isEmpty() || !order.contains(p.popupBefore)) continue;
        order.removeOne(p.item);
        // The target's index is looked up after the removal, because taking out an item ahead of
        // it shifts it down by one. To put A before C in A, B, C, the removal leaves B, C with C
        // at 1, and inserting at 1 gives B, A, C; the earlier index 2 would put A after C.
        order.insert(order.indexOf(p.popupBefore), p.item);
    }
    return order;
}

const QStringList& PopupPositionOrder() {
    // Worked out once; the table never changes, so the order cannot go stale.
    static const QStringList order = PopupOrderOf(PositionItems());
    return order;
}

// True as soon as one position of the spread refers to the item, and false for a spread without
// positions. MainMenus::ShowPositionsOf uses it to decide which items a spread shows.
bool OffersPositionItem(const SpreadDefinition& spread, const QString& item) {
    return std::any_of(spread.positions.begin(), spread.positions.end(),
                       [&](const SpreadPosition& p) { return p.positionItem == item; });
}

// Collects a label and a colour for each place where the item is used: the label is the
// position's, the colour the spread's own highlight. The pairs hold copies, so the caller may keep
// them.
std::vector<std::pair<QString, QColor>> PositionItemHighlights(const QString& item) {
    std::vector<std::pair<QString, QColor>> marks;
    // Only the spreads from LabelledSpreads count here, while OffersPositionItem works on
    // whichever spread it is given. An item used in two of these spreads yields two marks, in the
    // order of the spreads and then of their positions, and repeated labels are not merged.
    for (const SpreadDefinition* spread : LabelledSpreads())
        for (const SpreadPosition& p : spread->positions)
            if (p.positionItem == item) marks.emplace_back(p.label, spread->highlight);
    // Empty when no labelled spread uses the item, which includes an unknown name.
    return marks;
}

} // namespace tessivar
