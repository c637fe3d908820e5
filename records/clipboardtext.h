#pragma once
// The shown spread as plain text for the clipboard: the spread's name, then for each
// position its name and the rune's name, keyword and interpretation. Built from the
// caption and the spread array alone, never from what the reading panel happens to show.
#include "catalogue/runetables.h"

#include <QString>
#include <array>

namespace tessivar {

// One rune's block: five blanks, name, " -", two blanks, keyword, an empty line, the
// interpretation and three line ends. Empty for a value that is not a rune state.
QString ClipboardRuneBlock(int state);

// The text for the spread named by caption with the runes of spreadRune (positions 0..5).
// Empty for a caption that names no spread, the initial "Tessivar" included; a spread's
// text is never empty, since it starts with its head line.
QString SpreadClipboardText(const QString& caption, const std::array<RuneState, RuneStateCount>& spreadRune);

} // namespace tessivar
