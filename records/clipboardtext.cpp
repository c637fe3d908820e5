#include "records/clipboardtext.h"

#include "casting/spreadpositions.h"

namespace tessivar {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

QString ClipboardRuneBlock(int state) {
    if (!IsRuneState(state)) return QString();
    return QStringLiteral("     ") + RuneNames[state] + QStringLiteral(" -") + QStringLiteral("  ") +
           RuneKeywords[state] + CRLF + CRLF + RuneInterpretations[state] + CRLF + CRLF + CRLF;
}

QString SpreadClipboardText(const QString& caption, const std::array<RuneState, RuneStateCount>& spreadRune) {
    const SpreadDefinition* spread = SpreadOf(caption);
    if (!spread) return QString();
    QString text = caption + CRLF + CRLF;
    if (IsSingleRuneSpread(caption)) return text + ClipboardRuneBlock(spreadRune[0]);
    // A position whose value is no rune state (a damaged file) keeps its line, not a block.
    for (std::size_t p = 0; p < spread->positions.size(); ++p)
        text += spread->positions[p].name + CRLF + CRLF + ClipboardRuneBlock(spreadRune[p]);
    return text;
}

} // namespace tessivar
