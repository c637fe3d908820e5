/*
 * Builds the window's menus once in the constructor and registers each action under its name in
 * items_; a menu's own action is there too, so a whole menu can be hidden or disabled like an
 * item. The constructor and Bind walk the same spread, position and quick instruction tables, so
 * each row that gives an item also gets its handler. Bind comes after construction, as it finds
 * the actions by name, and the setters later change visibility and enabling through the same
 * names. The actions belong to the Qt menus; the hashes only point to them.
 */
#include "casting/mainmenus.h"

#include "casting/positionitems.h"
#include "casting/runemain.h"
#include "casting/spreadpositions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace tessivar {

// The caption "-" makes a separator, which is named and registered like any other item. Names have
// to be unique across the bar and the popups: inserting a name again would replace the earlier
// entry, and that action could no longer be reached through Item.
QAction* MainMenus::AddItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(name);
    items_.insert(name, a);
    return a;
}

// The menu goes in twice under one name: menus_ gives the QMenu to fill or to connect, items_ the
// action that stands for it in the bar, which is the one to hide or disable.
QMenu* MainMenus::AddBarMenu(const QString& name, const QString& caption) {
    QMenu* m = window_.menuBar()->addMenu(caption);
    m->setObjectName(name);
    menus_.insert(name, m);
    items_.insert(name, m->menuAction());
    return m;
}

// With a null parent the menu is a child of the window, which deletes it, but no menu shows an
// entry for it: it appears only when it is popped up by code.
QMenu* MainMenus::AddMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent ? parent->addMenu(caption) : new QMenu(caption, &window_);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    menus_.insert(name, m);
    items_.insert(name, m->menuAction());
    return m;
}

// The name must already be registered, which the assertion checks in debug builds. The window is
// the context of the connection, so no handler runs after the window is destroyed; the lambda
// drops the checked flag that triggered carries.
void MainMenus::BindItem(RuneMain& window, const QString& name, std::function<void()> handler) {
    QAction* a = items_.value(name);
    Q_ASSERT(a);
    QObject::connect(a, &QAction::triggered, &window, [handler = std::move(handler)] { handler(); });
}

// Entries appear in the order they are added, so the order of the calls below is the layout of the
// menus.
MainMenus::MainMenus(QMainWindow& window) : window_(window) {
    // Menu bar: File, Positions, Spread, Help.
    QMenu* file = AddBarMenu("mnuFile", "&File");
    AddItem(file, "mnuView", "&View the Runes");
    AddItem(file, "mnuPrint", "&Print Spread");
    AddItem(file, "mnuSave", "&Save Spread");
    AddItem(file, "mnuLoad", "&Load Spread");
    AddItem(file, "mnuSavedDetails", "Spread &Details")->setVisible(false);
    AddItem(file, "mnuSep1", "-");
    AddItem(file, "mnuSettings", "P&references");
    AddItem(file, "mnuExit", "E&xit");

    QMenu* positions = AddBarMenu("mnuPositions", "&Positions");
    for (const auto& p : PositionItems()) AddItem(positions, p.item, p.caption);
    // Hidden until ShowPositionsOf is given a spread that has positions; the popup's Positions
    // submenu starts the same way.
    positions->menuAction()->setVisible(false);

    QMenu* spread = AddBarMenu("mnuSpread", "&Spread");
    for (const SpreadDefinition& d : SpreadPositions()) AddItem(spread, d.menuItem, d.menuCaption);
    AddItem(spread, "mnuSeparator", "-");
    AddItem(spread, "mnuSpreadEditor", "Spread &Editor");
    AddItem(spread, "mnuClipSep", "-");
    AddItem(spread, "mnuClipboard", "&Copy Spread to Clipboard");

    QMenu* help = AddBarMenu("mnuHelp", "&Help");
    AddItem(help, "mnuContents", "&Contents");
    QMenu* instruct = AddMenu(help, "mnuInstruct", "&Quick Instructions");
    for (const HelpText& q : QuickInstructions()) AddItem(instruct, q.item, q.caption);
    AddItem(help, "mnuInfo", "&Info");
    AddItem(help, "mnuAbout", "&About");

    // The File popup: the menu bar again, with captions and a layout of its own.
    QMenu* rt = AddMenu(nullptr, "mnuRTFile", "File");
    AddItem(rt, "mnuRTView", "&View the Runes");
    AddItem(rt, "mnuRTPrint", "&Print Spread");
    AddItem(rt, "mnuRTSave", "&Save Spread");
    AddItem(rt, "mnuRTLoad", "&Load Spread");
    AddItem(rt, "mnuRTSettings", "P&references");
    AddItem(rt, "mnuRTSep1", "-");
    QMenu* rtSpread = AddMenu(rt, "mnuRTspread", "Sprea&d");
    for (const SpreadDefinition& d : SpreadPositions())
        AddItem(rtSpread, PopupTwin(d.menuItem), d.popupCaption);
    AddItem(rtSpread, "mnuRTClipSep", "-");
    AddItem(rtSpread, "mnuRTSavedDetails", "Spread &Details")->setVisible(false);
    AddItem(rtSpread, "mnuRTSpreadEditor", "Spread &Editor");
    AddItem(rtSpread, "mnuRTseparator2", "-");
    AddItem(rtSpread, "mnuRTClipboard", "&Copy Spread to Clipboard");
    // The popup takes its positions in the order of PopupPositionOrder, not of the table, and with
    // the captions meant for it: mnuPastInc reads "Pas&t Incarnation" in the bar and "Pa&st
    // Incarnation" here. A name without a table row is skipped.
    QMenu* rtPositions = AddMenu(rt, "mnuRTPositions", "P&ositions");
    for (const QString& item : PopupPositionOrder())
        if (const PositionItem* p = PositionItemNamed(item))
            AddItem(rtPositions, PopupTwin(item), p->rtCaption);
    rtPositions->menuAction()->setVisible(false);
    AddItem(rt, "mnuRTSep2", "-");
    QMenu* rtHelp = AddMenu(rt, "mnuRThelp", "&Help");
    AddItem(rtHelp, "mnuRTContents", "&Contents");
    QMenu* rtInstruct = AddMenu(rtHelp, "mnuRTInstruct", "&Quick Instructions");
    for (const HelpText& q : QuickInstructions()) AddItem(rtInstruct, PopupTwin(q.item), q.caption);
    AddItem(rtHelp, "mnuRTInfo", "&Info");
    AddItem(rtHelp, "mnuRTAbout", "&About");
    AddItem(rt, "mnuRTSep3", "-");
    AddItem(rt, "mnuRTExit", "E&xit");

    // The hidden menu that holds the interpretation popup.
    QMenu* misc = AddMenu(nullptr, "mnuMisc", "Misc");
    // Found by its own name through Menu, so it can be popped up without the menu around it.
    QMenu* interpretation = AddMenu(misc, "mnuInterpretation", "&Interpretation");
    AddItem(interpretation, "mnuUpright", "Show &Upright");
    AddItem(interpretation, "mnuDrawRune", "&Draw Another Rune");
    AddItem(interpretation, "mnuSepMisc", "-");
    AddItem(interpretation, "mnuCopySpread", "&Copy Spread to Clipboard");
}

// To be called once for a window: connections add up, and a second call would make each click run
// its handler twice.
void MainMenus::Bind(RuneMain& window) {
    // Each item and its popup twin run one handler.
    auto bindBoth = [this, &window](const QString& name, std::function<void()> handler) {
        BindItem(window, name, handler);
        const QString twin = PopupTwin(name);
        // The twin is looked up first, since BindItem asserts that its name exists; an item
        // without a twin is bound alone.
        if (items_.contains(twin)) BindItem(window, twin, handler);
    };
    bindBoth("mnuView", [&window] { window.mnuView_Click(); });
    bindBoth("mnuPrint", [&window] { window.mnuPrint_Click(); });
    bindBoth("mnuSave", [&window] { window.mnuSave_Click(); });
    bindBoth("mnuLoad", [&window] { window.mnuLoad_Click(); });
    bindBoth("mnuSavedDetails", [&window] { window.mnuSavedDetails_Click(); });
    bindBoth("mnuSettings", [&window] { window.mnuSettings_Click(); });
    bindBoth("mnuExit", [&window] { window.mnuExit_Click(); });
    // The spread's name is captured by value, as the handler runs long after the loop variable is
    // gone. The position and instruction handlers below do the same.
    for (const SpreadDefinition& d : SpreadPositions())
        bindBoth(d.menuItem, [&window, name = d.spread] { window.ChooseSpread(name); });
    bindBoth("mnuSpreadEditor", [&window] { window.mnuSpreadEditor_Click(); });
    bindBoth("mnuClipboard", [&window] { window.mnuCopySpread_Click(); });
    // The Interpretation popup's copy item shares its handler with mnuClipboard and its twin,
    // under a name of its own.
    BindItem(window, "mnuCopySpread", [&window] { window.mnuCopySpread_Click(); });
    for (const auto& p : PositionItems())
        bindBoth(p.item, [&window, item = p.item] { window.PositionItem_Click(item); });
    for (const HelpText& q : QuickInstructions())
        bindBoth(q.item, [&window, item = q.item] { window.QuickInstruction_Click(item); });
    bindBoth("mnuContents", [&window] { window.mnuContents_Click(); });
    bindBoth("mnuInfo", [&window] { window.mnuInfo_Click(); });
    bindBoth("mnuAbout", [&window] { window.mnuAbout_Click(); });
    BindItem(window, "mnuUpright", [&window] { window.mnuUpright_Click(); });
    BindItem(window, "mnuDrawRune", [&window] { window.mnuDrawRune_Click(); });
    // aboutToShow comes before the menu is drawn, so what the handler changes in the items is
    // already seen in this opening.
    QObject::connect(Menu("mnuSpread"), &QMenu::aboutToShow, &window, &RuneMain::mnuSpread_Click);
    QObject::connect(Menu("mnuRTspread"), &QMenu::aboutToShow, &window, &RuneMain::mnuSpread_Click);
}

void MainMenus::ShowPositionsOf(const SpreadDefinition& spread) {
    Item("mnuPositions")->setVisible(!spread.singleRune());
    Item("mnuRTPositions")->setVisible(!spread.singleRune());
    // A single rune has no positions: its items keep whatever visibility they had.
    if (spread.singleRune()) return;
    // Every row of the table is set, not only those the spread offers, so the items of the spread
    // chosen before disappear. The twin may be null and is then left out.
    for (const auto& p : PositionItems()) {
        const bool visible = OffersPositionItem(spread, p.item);
        Item(p.item)->setVisible(visible);
        if (QAction* twin = Item(PopupTwin(p.item))) twin->setVisible(visible);
    }
}

// Asks the bar's item alone, since SetDetailsItems changes both together. The answer is the
// action's own visible flag, so it does not depend on the File menu being open.
bool MainMenus::DetailsItemShown() const {
    const QAction* details = Item(QStringLiteral("mnuSavedDetails"));
    return details && details->isVisible();
}

void MainMenus::SetDetailsItems(bool shown) {
    Item(QStringLiteral("mnuSavedDetails"))->setVisible(shown);
    Item(QStringLiteral("mnuRTSavedDetails"))->setVisible(shown);
}

// The mnuCopySpread item of the Interpretation popup is a separate action and keeps its state.
void MainMenus::SetClipboardItems(bool enabled) {
    Item(QStringLiteral("mnuClipboard"))->setEnabled(enabled);
    Item(QStringLiteral("mnuRTClipboard"))->setEnabled(enabled);
}

// Acts on the menu's entry in the bar; the popup's mnuRTspread submenu is not touched.
void MainMenus::SetSpreadMenuEnabled(bool enabled) { Item(QStringLiteral("mnuSpread"))->setEnabled(enabled); }

} // namespace tessivar
