/*
 * Holds the texts of the 41 rune states and gives them out as tables indexed by state and as one
 * alphabetical list. LoadRuneTables copies names and keywords from a fixed table and
 * interpretations from a resource, while SortedRuneList builds its entries straight from the fixed
 * table. Two small helpers turn a rune over, recording the result in the shared MenuRune, and
 * decide which keys move through a list.
 */
#include "catalogue/runetables.h"

#include "catalogue/shared.h"

#include <QFile>
#include <Qt>
#include <algorithm>
#include <tuple>

namespace tessivar {

std::array<QString, RuneStateCount> RuneNames;
std::array<QString, RuneStateCount> RuneKeywords;
std::array<QString, RuneStateCount> RuneInterpretations;

namespace {

// A reversed row repeats the upright name and marks the orientation in its keyword alone.
struct RuneText {
    const char* name;
    const char* keyword;
};

// Upright and non-reversible runes first, in state order, then the sixteen reversed forms.
constexpr RuneText kRunes[RuneStateCount] = {
    {"Mannaz", "Self"},
    {"Gebo", "Partnership"},
    {"Ansuz", "Signals"},
    {"Othila", "Separation"},
    {"Uruz", "Strength"},
    {"Perth", "Initiation"},
    {"Nauthiz", "Constraint"},
    {"Inguz", "Fertility"},
    {"Eihwaz", "Defense"},
    {"Algiz", "Protection"},
    {"Fehu", "Possessions"},
    {"Wunjo", "Joy"},
    {"Jera", "Harvest"},
    {"Kano", "Opening"},
    {"Teiwaz", "Warrior"},
    {"Berkana", "Growth"},
    {"Ehwaz", "Movement"},
    {"Laguz", "Flow"},
    {"Hagalaz", "Disruption"},
    {"Raido", "Journey"},
    {"Thurisaz", "Gateway"},
    {"Dagaz", "Breakthrough"},
    {"Isa", "Standstill"},
    {"Sowelu", "Wholeness"},
    {"Odin", "The Unknown"},
    {"Mannaz", "Self (Reversed)"},
    {"Ansuz", "Signals (Reversed)"},
    {"Othila", "Separation (Reversed)"},
    {"Uruz", "Strength (Reversed)"},
    {"Perth", "Initiation (Reversed)"},
    {"Nauthiz", "Constraint (Reversed)"},
    {"Algiz", "Protection (Reversed)"},
    {"Fehu", "Possessions (Reversed)"},
    {"Wunjo", "Joy (Reversed)"},
    {"Kano", "Opening (Reversed)"},
    {"Teiwaz", "Warrior (Reversed)"},
    {"Berkana", "Growth (Reversed)"},
    {"Ehwaz", "Movement (Reversed)"},
    {"Laguz", "Flow (Reversed)"},
    {"Raido", "Journey (Reversed)"},
    {"Thurisaz", "Gateway (Reversed)"},
};

// The interpretations ship as one paragraph a line, in state order.
std::array<QString, RuneStateCount> ReadInterpretations() {
    std::array<QString, RuneStateCount> texts;
    QFile file(QStringLiteral(":/interpretations.txt"));
    // A resource that fails to open gives 41 empty texts; a file with too few lines leaves the
    // remaining texts empty.
    if (!file.open(QIODevice::ReadOnly)) return texts;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int s = 0; s < RuneStateCount && s < lines.size(); ++s)
        texts[s] = QString::fromLatin1(lines[s]).remove(QLatin1Char('\r'));
    return texts;
}

} // namespace

void LoadRuneTables() {
    for (int s = 0; s < RuneStateCount; ++s) RuneNames[s] = QString::fromLatin1(kRunes[s].name);
    for (int s = 0; s < RuneStateCount; ++s) RuneKeywords[s] = QString::fromLatin1(kRunes[s].keyword);
    // The resource is read once, at the first call; later calls copy the same result, even an
    // empty one.
    static const std::array<QString, RuneStateCount> interpretations = ReadInterpretations();
    for (int s = 0; s < RuneStateCount; ++s) RuneInterpretations[s] = interpretations[s];
}

// State 9 becomes 31 and 31 goes back to 9. A state without another orientation stays unchanged,
// yet MenuRune still takes it.
void FlipRuneOrientation(RuneState& state) {
    state = static_cast<RuneState>(OtherOrientation(state));
    MenuRune = state;
}

const std::array<RuneListEntry, RuneListCount>& SortedRuneList() {
    static const std::array<RuneListEntry, RuneListCount> list = [] {
        // A reversed state goes by its upright partner's name, with the orientation added.
        const auto name = [](int s) {
            return QString::fromLatin1(kRunes[IsReversed(s) ? OtherOrientation(s) : s].name);
        };
        std::array<RuneListEntry, RuneListCount> entries;
        for (int s = 0; s < RuneStateCount; ++s)
            entries[static_cast<std::size_t>(s)] = {
                IsReversed(s) ? name(s) + QStringLiteral(" (Reversed)") : name(s), static_cast<RuneState>(s)};
        // The pair compares names first and puts false before true, so state 9 gives "Algiz" in
        // row 0 and state 31 gives "Algiz (Reversed)" in row 1.
        std::sort(entries.begin(), entries.end(), [&](const RuneListEntry& a, const RuneListEntry& b) {
            return std::make_tuple(name(a.state), IsReversed(a.state)) <
                   std::make_tuple(name(b.state), IsReversed(b.state));
        });
        return entries;
    }();
    return list;
}

// Arrows are matched by key code and letters by the single character typed, so digits, spaces and
// keys without text are refused.
bool StepsThroughRuneList(int key, const QString& text) {
    return key == Qt::Key_Down || key == Qt::Key_Up || (text.size() == 1 && text.front().isLetter());
}

} // namespace tessivar
