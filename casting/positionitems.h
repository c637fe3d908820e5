#pragma once
// The twenty items of the Positions menu: where each is offered, which labels it marks and
// the explanation it shows.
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
    QStringList visibleFor;
    std::vector<std::pair<QString, QColor>> highlights;
    QString title;
    QString explanation;
};

// In menu-bar order.
const std::vector<PositionItem>& PositionItems();
const PositionItem* PositionItemNamed(const QString& item);
// The popup's order, which puts Past before Sacrifice.
const QStringList& PopupPositionOrder();

} // namespace tessivar
