#pragma once
// What a spread is, once for the whole program: its menu items, its positions in reading
// order with the image, label, explanation and editor box of each, its label colours, its
// Quick Instructions, how it prints and how a restore redraws it, and what sets it apart.
// The menus, the popups, the keys, the printout, the restore and the spread editor are all
// built from this one table; a new spread is a new row here, its arrangement in the layout
// (where it is new) and its content files.
#include "casting/twips.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace tessivar {

// The names of the seven spreads, as the table below and the tests know them. The program
// itself goes by the table; only the default spread is named outside it.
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

// The name of a menu item's twin in the File popup: "mnuSave" becomes "mnuRTSave".
inline QString PopupTwin(const QString& item) { return QString(item).insert(3, QStringLiteral("RT")); }

// The image that shows the one rune of "Odins Rune" and "Yes or No".
inline const QString SingleRuneImage = QStringLiteral("imgRune1");

// A position reader: it shows the reading of the rune at one position image. There is one
// for every image the spread table below names, numbered in the order the table first names
// the images (the twenty of today: imgRune1, the Three Rune, Five Rune, Runic Cross and Three
// Life images); a spread that borrows another's images borrows its readers.
class Reader {
public:
    Reader() = default;
    explicit Reader(int index) : index_(index) {}
    int index() const { return index_; }
    bool operator==(const Reader&) const = default;
    // The reader of SingleRuneImage.
    static const Reader Rune1;

private:
    int index_ = 0;
};

struct ReaderInfo {
    Reader reader;
    QString image; // e.g. "imgRcOut"
    int position;  // PositionIndex: the reader reads this element of SpreadRune
};
// Derived from the spread table.
const std::vector<ReaderInfo>& Readers();
const ReaderInfo& ReaderOf(Reader r);
// The reader of an image, or nullptr.
const ReaderInfo* ReaderOfImage(const QString& imageName);

// A help text of the reading panel: its Quick Instructions item (the File popup's twin
// inserts RT after "mnu"), the item's caption, the text box that shows it and its file.
struct HelpText {
    QString item{};
    QString caption{};
    QString textBox{};
    QString file{}; // data/help/<file>.txt
};

// Where a position's box stands on its tab of the spread editor, and the plain label that
// names it (none on the Odins Rune tab). Every box is 915 x 840 twips.
struct EditorBoxPlace {
    int left = 0;
    int top = 0;
    QString caption{};
    TwipsRect captionRect{};
    bool captionCentred = false;
};

struct SpreadPosition {
    QString name{};         // title under which the position is explained and printed
    QString image{};        // the position image; spreads that share an image name the same one
    TwipsRect imagePlace{}; // its design place
    QString label{};        // the position label, empty for the single-rune spreads
    TwipsRect labelPlace{};
    QString caption{};      // the text the label shows
    QString positionItem{}; // the Positions menu item that explains it (mnuOverview, ...)
    QString printedName{};  // the position line of its printed page, when not its name
    EditorBoxPlace editorBox{};
    Reader reader{}; // the reader of its image, filled in from the image

    QString printName() const { return printedName.isEmpty() ? name : printedName; }
};

// A spread's tab of the spread editor. The tabs stand in the table's order.
struct EditorTab {
    QString caption{}; // with its access key, "&Three Rune"
    QString boxName{}; // the box array's name; boxes are "<boxName>_<k>", a single box just "<boxName>"
    QColor normal{};
    QColor selected{};
    // Where the tab comes in the editor's Reset, which empties its tabs in an order of its
    // own, the order in which their box arrays were first made; lower first, and tabs of the
    // same step in table order.
    int resetStep = 0;
};

struct SpreadDefinition {
    QString spread{};       // the SpreadName, as the caption holds it
    QString menuItem{};     // the Spread menu item; its File popup twin inserts RT after "mnu"
    QString menuCaption{};  // the menu bar's caption
    QString popupCaption{}; // the File popup's caption
    std::vector<SpreadPosition> positions{}; // in PositionIndex (reading) order
    QColor base{};                           // the labels' colours
    QColor highlight{};
    bool labelsCentred = true;
    HelpText instructions;          // its Quick Instructions
    QString printTitle{};           // the title on every printed page
    std::vector<int> printOrder{};  // positions in the order their pages print
    std::vector<int> redrawOrder{}; // positions in the order a restored spread is redrawn
    int restoredElements = 1;       // elements of SpreadRune a restore puts back
    std::optional<EditorTab> editorTab{};
    bool answersYesOrNo = false;   // its rune's orientation answers the question
    bool drawsAnotherRune = false; // the rune popup offers Draw Another Rune

    // One position shown in imgRune1, without a label.
    bool singleRune() const { return positions.size() == 1 && positions.front().label.isEmpty(); }
    int positionCount() const { return static_cast<int>(positions.size()); }
};

// The seven spreads, in the order of the Spread menu.
const std::vector<SpreadDefinition>& SpreadPositions();
// The definition of a caption that names a spread (exact, case-sensitive), or nullptr.
const SpreadDefinition* SpreadOf(const QString& caption);
bool IsSpreadName(const QString& caption);
// Their names, in the same order.
QStringList AllSpreadNames();
// The spreads that show one rune in imgRune1 ("Odins Rune" and "Yes or No").
bool IsSingleRuneSpread(const QString& caption);
// The spread the display, the restore, the printout and the Positions menu follow for a
// caption: the one it names, or for the initial caption "Tessivar" the first single-rune
// spread, as which it counts there; nullptr for a caption that names no spread.
const SpreadDefinition* DisplayedSpread(const QString& caption);
// The spreads that own position labels.
const std::vector<const SpreadDefinition*>& LabelledSpreads();
// The spread whose labels a hover over this image marks: the only spread that uses the
// image, or, for an image two spreads share, the one the caption names; nullptr otherwise.
const SpreadDefinition* SpreadOfImage(const QString& image, const QString& caption);

// The spread whose rune popup offers Draw Another Rune.
const SpreadDefinition* SpreadThatDrawsAnotherRune();

// The two help texts that belong to no spread, after the spreads' own in the menu.
const HelpText& UsingTessivarText();
const HelpText& RuneHistoryText();
// All nine Quick Instructions, in menu order.
std::vector<HelpText> QuickInstructions();

} // namespace tessivar
