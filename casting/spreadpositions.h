#pragma once
// What a spread is on the main window: its positions in reading order, the image and the
// label of each position, and the label colours. Every operation that depends on the spread
// reads this one table.
#include <QColor>
#include <QString>
#include <array>
#include <vector>

namespace tessivar {

namespace SpreadNames {
inline const QString Odin = QStringLiteral("Odins Rune");
inline const QString ThreeRune = QStringLiteral("Three Rune Spread");
inline const QString FiveRune = QStringLiteral("Five Rune Spread");
inline const QString RunicCross = QStringLiteral("Runic Cross");
inline const QString ThreeLife = QStringLiteral("Three Life Spread");
inline const QString Rectification = QStringLiteral("Rectification Spread");
inline const QString YesNo = QStringLiteral("Yes or No");
// The main window's caption before its load: a single-rune spread only where a rule says so.
inline const QString Initial = QStringLiteral("Tessivar");
} // namespace SpreadNames

// The seven spreads in menu order.
const std::array<QString, 7>& AllSpreadNames();
bool IsSpreadName(const QString& caption);
// "Odins Rune" and "Yes or No".
bool IsSingleRuneSpread(const QString& caption);

// The pure colours of labels, boxes and the answer.
namespace Colors {
inline const QColor Red(255, 0, 0);
inline const QColor Green(0, 255, 0);
inline const QColor Blue(0, 0, 255);
inline const QColor Yellow(255, 255, 0);
inline const QColor Magenta(255, 0, 255);
inline const QColor White(255, 255, 255);
inline const QColor Black(0, 0, 0);
} // namespace Colors

// The 20 position readers, one per position image.
enum class Reader {
    Rune1,
    ThrRuneOvr, ThrRuneChal, ThrRuneAct,
    FiveRuneOvr, FiveRuneChal, FiveRuneAct, FiveRuneSac, FiveRuneOut,
    RcPast, RcNow, RcFuture, RcFound, RcChal, RcOut,
    ThrLfBirth, ThrLfPresent, ThrLfFutLf, ThrLfPastInc, ThrLfFutInc,
};
inline constexpr int ReaderCount = 20;

struct ReaderInfo {
    Reader reader;
    const char* name;  // e.g. "ShowRcOutReading"
    const char* image; // e.g. "imgRcOut"
    int position;      // PositionIndex
};
const std::array<ReaderInfo, ReaderCount>& Readers();
const ReaderInfo& ReaderOf(Reader r);
// The reader of an image, or nullptr.
const ReaderInfo* ReaderOfImage(const QString& imageName);
const ReaderInfo* ReaderNamed(const QString& readerName);

struct SpreadPosition {
    QString name;    // title under which the position is explained and printed
    QString image;   // position image
    QString label;   // position label, empty for the single-rune spreads
    QString caption; // text the label shows
    Reader reader;
};

struct SpreadDefinition {
    QString spread;
    std::vector<SpreadPosition> positions;
    QColor base;
    QColor highlight;
    QString printTitle; // title on every printed page
};

// The seven spreads; the definition of a caption that names a spread, or nullptr.
const std::vector<SpreadDefinition>& SpreadPositions();
const SpreadDefinition* SpreadOf(const QString& caption);
// The spreads that own position labels, in the order their labels are reset.
const std::vector<const SpreadDefinition*>& LabelledSpreads();

} // namespace tessivar
