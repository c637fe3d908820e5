#pragma once
// The main window's menus: the menu bar (File, Positions, Spread, Help), the File popup that
// repeats it with captions and a layout of its own, and the hidden menu that holds the
// Interpretation popup; every item and menu by its name (mnuSave, mnuRTFile, ...), each item
// bound with its popup twin to the window's handler of that name, and the states the
// window's handlers give them: the Positions items of a spread, the Spread Details items,
// the clipboard items and the Spread menu.
#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace tessivar {

class RuneMain;
struct SpreadDefinition;

class MainMenus {
public:
    // The menu bar of the window, and the popups as menus of the window's own.
    explicit MainMenus(QMainWindow& window);
    // Every item runs its handler on the window; opening the Spread menu, or the File
    // popup's Spread submenu, runs mnuSpread_Click.
    void Bind(RuneMain& window);

    QAction* Item(const QString& name) const { return items_.value(name); }
    QMenu* Menu(const QString& name) const { return menus_.value(name); }

    // The Positions menu and its popup twin for a spread: hidden for a single rune (whose
    // items keep whatever visibility they had), else shown with the items of its positions.
    void ShowPositionsOf(const SpreadDefinition& spread);
    // The Spread Details items of the File menu and the File popup.
    bool DetailsItemShown() const;
    void SetDetailsItems(bool shown);
    // The Copy Spread to Clipboard items of the Spread menu and the File popup.
    void SetClipboardItems(bool enabled);
    void SetSpreadMenuEnabled(bool enabled);

private:
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption);
    QMenu* AddMenu(QMenu* parent, const QString& name, const QString& caption);
    QMenu* AddBarMenu(const QString& name, const QString& caption);
    void BindItem(RuneMain& window, const QString& name, std::function<void()> handler);

    QMainWindow& window_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
};

} // namespace tessivar
