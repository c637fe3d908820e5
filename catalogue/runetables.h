#pragma once
// The 41 rune states and the three text tables that name and read them.
#include <QString>
#include <array>
#include <cstdint>

namespace tessivar {

using RuneState = std::int16_t;
inline constexpr int RuneStateCount = 41;

// The texts of every state, indexed by RuneState; empty until LoadRuneTables runs.
extern std::array<QString, RuneStateCount> RuneNames;
extern std::array<QString, RuneStateCount> RuneKeywords;
extern std::array<QString, RuneStateCount> RuneInterpretations;

// Fills the three tables: names, then keywords, then interpretations.
void LoadRuneTables();

// True for a value 0..40.
constexpr bool IsRuneState(int s) { return s >= 0 && s < RuneStateCount; }
// Upright states of the sixteen runes that can fall reversed.
constexpr bool IsUprightReversible(int s) {
    return s == 0 || (s >= 2 && s <= 6) || (s >= 9 && s <= 11) || (s >= 13 && s <= 17) || s == 19 || s == 20;
}
constexpr bool IsReversed(int s) { return s >= 25 && s <= 40; }
// The nine runes that read the same either way up.
constexpr bool IsNonReversible(int s) {
    return s == 1 || s == 7 || s == 8 || s == 12 || s == 18 || (s >= 21 && s <= 24);
}

// The state of the other orientation of the same rune; non-reversible states and
// values outside 0..40 stay as they are.
constexpr int OtherOrientation(int s) {
    if (s == 25) return 0;
    if (s >= 26 && s <= 30) return s - 24;
    if (s >= 31 && s <= 33) return s - 22;
    if (s >= 34 && s <= 38) return s - 21;
    if (s >= 39 && s <= 40) return s - 20;
    if (s == 0) return 25;
    if (s >= 2 && s <= 6) return s + 24;
    if (s >= 9 && s <= 11) return s + 22;
    if (s >= 13 && s <= 17) return s + 21;
    if (s >= 19 && s <= 20) return s + 20;
    return s;
}

// Turns state to its other orientation and remembers the result as the popup's MenuRune.
void FlipRuneOrientation(RuneState& state);

// One entry of the rune lists the windows offer: the rune's name, followed by " (Reversed)"
// for a reversed state, and the state it stands for.
struct RuneListEntry {
    QString text;    // "Algiz (Reversed)"
    RuneState state; // the entry's item data
};
inline constexpr int RuneListCount = RuneStateCount;

// Every state once, alphabetical by name, each reversible rune's entry followed directly
// by its reversed entry. Built from the names above, so it needs no loaded tables.
const std::array<RuneListEntry, RuneListCount>& SortedRuneList();

// Whether a key (a Qt::Key and the text it types) steps through a rune list from the entry
// the list rests on: Up, Down or a letter. While no entry is selected, such a key has to
// start before the first entry, so that the first Down lands on "Algiz".
bool StepsThroughRuneList(int key, const QString& text);

} // namespace tessivar
