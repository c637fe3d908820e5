#pragma once
// The twenty items of the Positions menu: their captions and the explanation each shows.
// Which spreads offer an item and which labels it marks follow from the spread table,
// whose positions name the item that explains them.
#include "casting/spreadpositions.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tessivar {

struct PositionItem {
    QString item;      // menu-bar item, e.g. mnuOverview; its popup twin inserts RT
    QString caption;   // menu-bar caption
    QString rtCaption; // popup caption
    QString title;
    QString explanation;
    // The item before which the twin stands in the File popup, where its place differs from
    // the menu bar's (Past comes before Sacrifice there); empty where it does not.
    QString popupBefore{};
};

// In menu-bar order.
const std::vector<PositionItem>& PositionItems();
const PositionItem* PositionItemNamed(const QString& item);
// The File popup's order of the items: the menu bar's, with each item that names one to
// stand before moved there.
QStringList PopupOrderOf(const std::vector<PositionItem>& items);
// PopupOrderOf(PositionItems()).
const QStringList& PopupPositionOrder();

// Whether a spread offers the item: one of its positions is explained by it.
bool OffersPositionItem(const SpreadDefinition& spread, const QString& item);
// The labels the item marks, each in its spread's highlight colour.
std::vector<std::pair<QString, QColor>> PositionItemHighlights(const QString& item);

} // namespace tessivar
