// The tables the program is built from hang together: every spread has what its menus,
// readers, printout, restore and editor tab are made from, every Positions item has its
// spreads and its twin in the File popup, every style its pictures. A fault is named by
// the row that lacks something, so that a new row that misses a part says which.
#include "casting/positionitems.h"
#include "casting/spreadpositions.h"
#include "catalogue/picturestyles.h"
#include "catalogue/runetables.h"
#include "catalogue/shared.h"
#include "editor/editortables.h"

#include <QFile>
#include <QSet>
#include <QtTest>
#include <algorithm>

using namespace tessivar;

namespace {

// Whether an order names each of n positions once.
bool NamesEachPositionOnce(std::vector<int> order, int n) {
    // The order comes in by value, so sorting leaves the table alone. Sorted, a complete order
    // reads 0, 1, 2 and so on: {2, 0, 1} passes for three positions, while {0, 0, 2} fails at
    // index 1.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        if (order[static_cast<std::size_t>(i)] != i) return false;
    // Catches an order that is too short or too long but otherwise regular, such as {0, 1} for
    // three positions. An empty order passes only for no positions.
    return static_cast<int>(order.size()) == n;
}

// An entry left at zero size counts as missing. Left and top are not checked, since 0 is a
// possible place.
bool Placed(const TwipsRect& r) { return r.width > 0 && r.height > 0; }

// The positions SpreadRune's snapshot (SavedRune0..5) and the editor's memory hold.
constexpr int HeldPositions = 6;

// What is missing or at odds in the spread table, the Positions items and the File popup's
// order of them; each fault names its row.
QStringList TableFaults(const std::vector<SpreadDefinition>& spreads, const std::vector<PositionItem>& items,
                        const QStringList& popupOrder) {
    // The tables come in as parameters so that incompleteRowsAreNamed can pass altered copies.
    // Faults are collected instead of stopping at the first, so one run shows all that a new row
    // lacks.
    QStringList faults;
    // The text always has the form "row: what is wrong". The tests below compare it whole, so a
    // change of wording has to be made there too.
    const auto fault = [&faults](const QString& where, const QString& what) {
        faults << where + ": " + what;
    };
    QSet<QString> names, menuItems, itemNames;
    // Filled before the spreads are walked, because each position looks up its Positions item in
    // it.
    for (const PositionItem& i : items) itemNames.insert(i.item);
    // Where each image first stands: its reader reads that position wherever it is shown.
    QHash<QString, QPair<QString, int>> firstPlace;
    int editorTabs = 0;
    int drawAnother = 0;
    for (const SpreadDefinition& s : spreads) {
        const QString where = s.spread.isEmpty() ? QStringLiteral("a spread without a name") : s.spread;
        // Looked up before the name is inserted, otherwise each row would count as its own double.
        if (names.contains(s.spread)) fault(where, QStringLiteral("a second row of that name"));
        names.insert(s.spread);
        if (!s.menuItem.startsWith(QLatin1String("mnu")))
            fault(where, QStringLiteral("no Spread menu item named mnu..., so no File popup twin either"));
        else if (menuItems.contains(s.menuItem))
            fault(where, QStringLiteral("its menu item %1 belongs to another spread too").arg(s.menuItem));
        menuItems.insert(s.menuItem);
        if (s.menuCaption.isEmpty()) fault(where, QStringLiteral("no caption in the Spread menu"));
        if (s.popupCaption.isEmpty()) fault(where, QStringLiteral("no caption in the File popup"));
        if (s.positions.empty()) fault(where, QStringLiteral("no positions"));
        if (s.positionCount() > HeldPositions)
            fault(where, QStringLiteral("%1 positions; the snapshot and the editor hold %2")
                             .arg(s.positionCount())
                             .arg(HeldPositions));
        // A spread of a single rune has no labels, so the checks on name, label, caption and
        // Positions item are skipped for it further down.
        const bool labelled = !s.singleRune();
        for (int k = 0; k < s.positionCount(); ++k) {
            const SpreadPosition& p = s.positions[static_cast<std::size_t>(k)];
            const QString at = QStringLiteral("%1, position %2 (%3)").arg(where).arg(k).arg(p.name);
            // An empty image name is reported but not remembered, so two positions without image
            // aren't also reported as sharing one.
            if (p.image.isEmpty()) {
                fault(at, QStringLiteral("no image"));
            } else if (!firstPlace.contains(p.image)) {
                // Several spreads may share an image, but only at the same position number,
                // because its one reader always reads that number. The first spread in table order
                // sets the number, and a later one that differs gets the fault.
                firstPlace.insert(p.image, {where, k});
            } else if (firstPlace.value(p.image).second != k) {
                fault(at, QStringLiteral(
                              "its image %1 is position %2 of %3; the image's reader reads one position")
                              .arg(p.image)
                              .arg(firstPlace.value(p.image).second)
                              .arg(firstPlace.value(p.image).first));
            }
            if (!Placed(p.imagePlace)) fault(at, QStringLiteral("no design place for its image"));
            if (!labelled) continue;
            if (p.name.isEmpty()) fault(at, QStringLiteral("no name to explain and print it under"));
            if (p.label.isEmpty()) fault(at, QStringLiteral("no label"));
            if (!Placed(p.labelPlace)) fault(at, QStringLiteral("no design place for its label"));
            if (p.caption.isEmpty()) fault(at, QStringLiteral("no caption for its label"));
            if (p.positionItem.isEmpty())
                fault(at, QStringLiteral("no Positions menu item"));
            else if (!itemNames.contains(p.positionItem))
                fault(at, QStringLiteral("its Positions menu item %1 is not in the Positions menu")
                              .arg(p.positionItem));
        }
        if (labelled && (!s.base.isValid() || !s.highlight.isValid()))
            fault(where, QStringLiteral("no base or highlight colour for its labels"));
        if (s.instructions.item.isEmpty() || s.instructions.caption.isEmpty() ||
            s.instructions.textBox.isEmpty())
            fault(where, QStringLiteral("no Quick Instructions item, caption or text box"));
        // Help texts are built in as resources; the message names the source path, where a missing
        // text has to be added.
        if (!QFile::exists(QStringLiteral(":/help/%1.txt").arg(s.instructions.file)))
            fault(where,
                  QStringLiteral("no Quick Instructions text data/help/%1.txt").arg(s.instructions.file));
        if (s.printTitle.isEmpty()) fault(where, QStringLiteral("no title for its printed pages"));
        if (!NamesEachPositionOnce(s.printOrder, s.positionCount()))
            fault(where, QStringLiteral("its print order does not name each position once"));
        if (!NamesEachPositionOnce(s.redrawOrder, s.positionCount()))
            fault(where, QStringLiteral("its redraw order does not name each position once"));
        // A restore may put back more elements than the spread has positions, but not fewer and
        // not more than are held: for three positions, 3 to 6 are accepted.
        if (s.restoredElements < s.positionCount() || s.restoredElements > HeldPositions)
            fault(where,
                  QStringLiteral("a restore puts back %1 elements, not from its %2 positions up to the %3 "
                                 "the snapshot holds")
                      .arg(s.restoredElements)
                      .arg(s.positionCount())
                      .arg(HeldPositions));
        // Must stand before the next line, which leaves the loop body for spreads without an
        // editor tab. Checks placed after that line apply only to spreads that have one.
        if (s.drawsAnotherRune) ++drawAnother;
        if (!s.editorTab) continue;
        ++editorTabs;
        if (s.editorTab->caption.isEmpty() || s.editorTab->boxName.isEmpty())
            fault(where, QStringLiteral("its editor tab has no caption or box name"));
        if (!s.editorTab->normal.isValid() || !s.editorTab->selected.isValid())
            fault(where, QStringLiteral("its editor tab has no box colours"));
        for (int k = 0; k < s.positionCount(); ++k) {
            const EditorBoxPlace& box = s.positions[static_cast<std::size_t>(k)].editorBox;
            // A box at 0, 0 counts as never placed. One of the two may be 0.
            if (box.left == 0 && box.top == 0)
                fault(QStringLiteral("%1, position %2").arg(where).arg(k),
                      QStringLiteral("no place for its editor box"));
            if (labelled && box.caption.isEmpty())
                fault(QStringLiteral("%1, position %2").arg(where).arg(k),
                      QStringLiteral("no caption for its editor box"));
        }
    }
    // Fewer tabs than the memory holds are accepted; only a tab without its own place in
    // EditedSpreads is a fault.
    if (editorTabs > static_cast<int>(EditedSpreads.size()))
        fault(QStringLiteral("the spread editor"),
              QStringLiteral("%1 tabs; its memory EditedSpreads holds %2")
                  .arg(editorTabs)
                  .arg(EditedSpreads.size()));
    // Checked after the loop, since both none and several are faults of the table as a whole and
    // not of one row.
    if (drawAnother != 1)
        fault(QStringLiteral("the rune popup"),
              QStringLiteral("%1 spreads offer Draw Another Rune; one must").arg(drawAnother));

    // The Positions items, and their twins in the File popup.
    for (const PositionItem& i : items) {
        const QString where = i.item.isEmpty() ? QStringLiteral("a Positions item without a name") : i.item;
        if (!i.item.startsWith(QLatin1String("mnu"))) fault(where, QStringLiteral("not named mnu..."));
        if (i.caption.isEmpty() || i.rtCaption.isEmpty())
            fault(where, QStringLiteral("no caption in the menu bar or the File popup"));
        if (i.title.isEmpty() || i.explanation.isEmpty())
            fault(where, QStringLiteral("no title or explanation"));
        // An empty popupBefore is allowed and names no neighbour; a filled one has to name an
        // existing item.
        if (!i.popupBefore.isEmpty() && !itemNames.contains(i.popupBefore))
            fault(where, QStringLiteral("stands before %1 in the File popup, which is no Positions item")
                             .arg(i.popupBefore));
        // The opposite direction of the check on positions: there each position needs an item,
        // here each item needs a position that uses it.
        const bool offered = std::any_of(spreads.begin(), spreads.end(), [&](const SpreadDefinition& s) {
            return OffersPositionItem(s, i.item);
        });
        if (!offered) fault(where, QStringLiteral("no spread has a position it explains"));
        // Zero and several twins are reported apart, because one calls for an added entry and the
        // other for a removed one.
        const int twins = static_cast<int>(popupOrder.count(i.item));
        if (twins == 0) fault(where, QStringLiteral("no twin in the File popup's Positions menu"));
        if (twins > 1) fault(where, QStringLiteral("%1 twins in the File popup's Positions menu").arg(twins));
    }
    // Finds entries of the popup that the loop above can't see, as that one starts from the items.
    for (const QString& twin : popupOrder)
        if (!itemNames.contains(twin))
            fault(twin, QStringLiteral("in the File popup's Positions menu, but no Positions item"));
    // Both menus show a spread's items in its reading order.
    QStringList barOrder;
    for (const PositionItem& i : items) barOrder << i.item;
    for (const SpreadDefinition& s : spreads)
        for (const auto& [menu, order] : {std::pair{QStringLiteral("menu bar's"), barOrder},
                                          std::pair{QStringLiteral("File popup's"), popupOrder}}) {
            // Holds the furthest menu place reached so far; -1 lies before the first entry, so the
            // first item found can't be out of order.
            int last = -1;
            for (const SpreadPosition& p : s.positions) {
                const int at = static_cast<int>(order.indexOf(p.positionItem));
                // An item missing from the menu was reported above and has no place to compare.
                // Single-rune positions without an item are passed over here too.
                if (at < 0) continue;
                // Two positions may share an item, so an equal place is accepted. With menu places
                // 3, 1, 2 both later items are reported, since the furthest place stays 3.
                if (at < last)
                    fault(s.spread,
                          QStringLiteral(
                              "the %1 Positions menu shows %2 before the item of an earlier position")
                              .arg(menu, p.positionItem));
                last = std::max(last, at);
            }
        }
    return faults;
}

// What is missing among the built-in pictures of the styles.
QStringList StyleFaults() {
    QStringList faults;
    for (int k = 0; k < StyleCount; ++k) {
        const QString where = QStringLiteral("style %1 (%2)").arg(k).arg(QLatin1String(StyleNames[k].name));
        if (QString::fromLatin1(StyleNames[k].name).isEmpty()) faults << where + QStringLiteral(": no name");
        // Each style needs one picture for each rune state, and every missing file is listed by
        // its path.
        for (int s = 0; s < RuneStateCount; ++s)
            if (!QFile::exists(StylePicturePath(k, s)))
                faults << where + QStringLiteral(": no picture ") + StylePicturePath(k, s);
    }
    // A folder beyond the table: a style drawn but named nowhere.
    if (QFile::exists(StylePicturePath(StyleCount, 0)))
        faults << QStringLiteral("%1: built in, but StyleNames has no row for it")
                      .arg(StylePicturePath(StyleCount, 0));
    return faults;
}

} // namespace

// Two tests demand that the program's own tables give no fault, one checks what is derived from
// them, and the last breaks copies on purpose to show that the check really notices.
class TestTables : public QObject {
    Q_OBJECT
private slots:
    void spreadTableIsComplete() {
        const QStringList faults = TableFaults(SpreadPositions(), PositionItems(), PopupPositionOrder());
        // All faults are printed, one to a line, so a new row can be completed in one go.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyStyleHasItsPictures() {
        const QStringList faults = StyleFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // What the program derives from the table: one reader per image, reading the position at
    // which the image stands; the editor's tabs, header rows and Reset order.
    void derivedFromTheTable() {
        // A set, because an image shared by several spreads has one reader and must count once.
        QSet<QString> images;
        for (const SpreadDefinition& s : SpreadPositions())
            for (int k = 0; k < s.positionCount(); ++k) {
                const SpreadPosition& p = s.positions[static_cast<std::size_t>(k)];
                images.insert(p.image);
                // Reader, image and position must agree in both directions: the position's reader
                // leads to its image and index, and the image leads back to the same reader.
                QCOMPARE(ReaderOf(p.reader).image, p.image);
                QCOMPARE(ReaderOf(p.reader).position, k);
                QCOMPARE(ReaderOfImage(p.image)->reader, p.reader);
            }
        // Equal counts show that there is no reader left over for an image that no spread uses.
        // The fixed 20 below has to be raised when a spread brings a new image.
        QCOMPARE(int(Readers().size()), int(images.size()));
        QCOMPARE(int(Readers().size()), 20);
        QCOMPARE(ReaderOf(Reader::Rune1).image, SingleRuneImage);

        QStringList tabs;
        for (const EditorTabInfo& t : EditorTabs()) tabs << t.spread;
        // The order matters beyond the display: the numbers in the Reset order below are indexes
        // into this list, so 2 is Five Rune and 3 is Runic Cross.
        QCOMPARE(tabs,
                 (QStringList{SpreadNames::Odin, SpreadNames::ThreeRune, SpreadNames::FiveRune,
                              SpreadNames::RunicCross, SpreadNames::ThreeLife, SpreadNames::Rectification}));
        QCOMPARE(EditorHeaderRows(), 2);
        // Reset empties Odins Rune, Three Rune, Runic Cross, Three Life, Five Rune, Rectification.
        QCOMPARE(EditorResetOrder(), (std::vector<int>{0, 1, 3, 4, 2, 5}));

        // Adding 1 to the first index requires mnuPast to stand directly before mnuSacrifice, not
        // just somewhere ahead of it.
        QCOMPARE(PopupPositionOrder().indexOf("mnuPast") + 1, PopupPositionOrder().indexOf("mnuSacrifice"));
    }

    // The check names what an incomplete row lacks.
    // clang-format off
    void incompleteRowsAreNamed_data() {
        // The number picks the case in the switch of the test below, so rows and cases have to be
        // kept in step.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("a spread without positions") << 0 << "Runic Cross: no positions";
        QTest::newRow("a position without image") << 1 << "Three Rune Spread, position 2 (Action): no image";
        QTest::newRow("a Positions item without a popup twin") << 2 << "mnuKnowledge: no twin in the File popup's Positions menu";
        QTest::newRow("a position whose item is not in the menu") << 3 << "Three Life Spread, position 1 (Present): its Positions menu item mnuNowhere is not in the Positions menu";
        QTest::newRow("a Positions item nobody explains") << 4 << "mnuPresent: no spread has a position it explains";
        // Five Rune Spread is named as the owner because its row comes before Rectification in the
        // table; swapping the two rows would turn the message round.
        QTest::newRow("a borrowed image at another position") << 5 << "Rectification Spread, position 0 (Overview): its image img5RuneChal is position 1 of Five Rune Spread; the image's reader reads one position";
        QTest::newRow("a print order that leaves a page out") << 6 << "Five Rune Spread: its print order does not name each position once";
        QTest::newRow("an editor tab beyond the editor's memory") << 7 << "the spread editor: 7 tabs; its memory EditedSpreads holds 6";
        QTest::newRow("a spread without Quick Instructions") << 8 << "Yes or No: no Quick Instructions text data/help/nowhere.txt";
    }
    // clang-format on
    void incompleteRowsAreNamed() {
        QFETCH(int, change);
        QFETCH(QString, named);
        // Copies, so that each row starts from the complete tables and the damage of one row
        // doesn't reach the next.
        std::vector<SpreadDefinition> spreads = SpreadPositions();
        std::vector<PositionItem> items = PositionItems();
        QStringList popup = PopupPositionOrder();
        // Returns a reference into the copied list, so changes made through it reach TableFaults.
        // The name has to exist, as the search result is used without a check.
        const auto spread = [&spreads](const QString& name) -> SpreadDefinition& {
            return *std::find_if(spreads.begin(), spreads.end(),
                                 [&](const auto& s) { return s.spread == name; });
        };
        switch (change) {
        case 0:
            spread(SpreadNames::RunicCross).positions.clear();
            break;
        case 1:
            spread(SpreadNames::ThreeRune).positions[2].image.clear();
            break;
        case 2:
            popup.removeAll(QStringLiteral("mnuKnowledge"));
            break;
        case 3:
            spread(SpreadNames::ThreeLife).positions[1].positionItem = QStringLiteral("mnuNowhere");
            break;
        case 4:
            // The position still names an existing item, so the position itself passes; what shows
            // is that mnuPresent has lost the one position that used it.
            spread(SpreadNames::ThreeLife).positions[1].positionItem = QStringLiteral("mnuFutLf");
            break;
        case 5:
            spread(SpreadNames::Rectification).positions[0].image = QStringLiteral("img5RuneChal");
            break;
        case 6:
            spread(SpreadNames::FiveRune).printOrder.pop_back();
            break;
        case 7:
            // Passing push_back an element of the same vector is allowed even if the storage
            // grows. The copy has an editor tab like its model, which makes seven.
            spreads.push_back(spread(SpreadNames::ThreeRune));
            // Renamed so that it isn't a second row of the same name. Its menu item is still a
            // double and adds a fault of its own.
            spreads.back().spread = QStringLiteral("Seventh");
            break;
        case 8:
            spread(SpreadNames::YesNo).instructions.file = QStringLiteral("nowhere");
            break;
        }
        const QStringList faults = TableFaults(spreads, items, popup);
        // One change can cause several faults: without positions the print order is wrong as well.
        // The test therefore asks that the expected text is among them, complete and exact, and
        // prints the whole list if not.
        QVERIFY2(faults.contains(named), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// Makes a full application object although no window is shown here.
QTEST_MAIN(TestTables)
#include "test_tables.moc"
