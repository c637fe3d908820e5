/*
 * Builds the spread editor's window and turns clicks and keys in it into a spread on the main
 * window. A box's colour is the record of its being selected: a click or a digit key colours it,
 * and a pick from the list goes to the box so coloured, to EditedSpreads and to the host. Changing
 * tab replays the tab's boxes through that same pick. OpenSpreadEditor() saves the caption, has
 * the host set its spread aside and calls Form_Load() before the window runs; OK then accepts the
 * composed spread, and Cancel puts the earlier one back.
 */
#include "editor/spreadeditor.h"

#include "casting/uiseams.h"
#include "catalogue/shared.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace tessivar {

namespace {

QFont DialogFont() { return SansSerifFont(); }

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect{left, top, width, height}.toPixels());
}

// Goes in front of a rune's name in a box, so that the name starts on the second line.
// EditedSpreads and the list hold the name without it.
const QString BoxLineBreak = QStringLiteral("\r\n");

} // namespace

// ---------------------------------------------------------------------------------------
// The tab control

EditorTabButton::EditorTabButton(EditorTabControl* owner, int index, const QString& caption)
    : QAbstractButton(owner), owner_(owner), index_(index) {
    setObjectName(QStringLiteral("SSTab1_Tab%1").arg(index));
    setText(caption); // the "&" gives the tab its access key
    // The focus belongs to the tab control, which handles the keys for all its tabs; paintEvent
    // draws the focus on the current tab instead.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

QSize EditorTabButton::sizeHint() const { return {80, TwipsToPixels(EditorTabControl::RowTwips)}; }

void EditorTabButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = text();
    opt.rect = rect();
    // Tabs are numbered row by row: with three to a row, tab 4 is in row 1, column 1, and is drawn
    // as a middle tab.
    const int column = index_ % EditorTabsPerRow;
    opt.position = column == 0                      ? QStyleOptionTab::Beginning
                   : column == EditorTabsPerRow - 1 ? QStyleOptionTab::End
                                                    : QStyleOptionTab::Middle;
    const bool current = owner_->Tab() == index_;
    // initFrom() takes the state from this button, which never has the focus, so both flags are
    // cleared and set again from the tab control.
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
    if (current) {
        opt.state |= QStyle::State_Selected;
        if (owner_->hasFocus()) opt.state |= QStyle::State_HasFocus;
    }
    // Only a neighbour in the same row counts as adjacent. With tab 5 current, tab 4 has the
    // selected tab next to it; tab 2, in the row above, has none.
    const int selectedColumn = owner_->Tab() % EditorTabsPerRow;
    const bool sameRow = owner_->Tab() / EditorTabsPerRow == index_ / EditorTabsPerRow;
    if (sameRow && selectedColumn == column - 1)
        opt.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (sameRow && selectedColumn == column + 1)
        opt.selectedPosition = QStyleOptionTab::NextIsSelected;
    else
        opt.selectedPosition = QStyleOptionTab::NotAdjacent;
    painter.drawControl(QStyle::CE_TabBarTab, opt);
}

// Made without a parent: the stack becomes its parent when the page is added. The tab control is
// therefore kept in owner_, as parentWidget() would not give it.
EditorTabPage::EditorTabPage(EditorTabControl* owner, int index) : QWidget(nullptr), owner_(owner) {
    setObjectName(QStringLiteral("SSTab1_Page%1").arg(index));
}

void EditorTabPage::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The page covers the whole tab control, header included, so the frame starts at the header's
    // lower edge, raised by the overlap the style wants between tabs and frame.
    const int top = owner_->headerPixels() - overlap;
    opt.rect = QRect(0, top, width(), height() - top);
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
}

EditorTabControl::EditorTabControl(QWidget* parent) : QWidget(parent), TwipsPlaced(this) {
    setObjectName(QStringLiteral("SSTab1"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The header and the pages pass the pointer's moves on to the tab control; Qt drops
    // plain moves over a child that does not track them.
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("SSTab1_Pages"));
    stack_->setMouseTracking(true);
    for (int i = 0; i < EditorTabCount(); ++i) {
        pages_.push_back(new EditorTabPage(this, i));
        pages_.back()->setMouseTracking(true);
        stack_->addWidget(pages_.back());
    }
    for (int i = 0; i < EditorTabCount(); ++i) {
        auto* button = new EditorTabButton(this, i, EditorTabs()[static_cast<std::size_t>(i)].tabCaption);
        buttons_.push_back(button);
        // A tab is chosen as the button goes down, and by its access key, at once.
        connect(button, &QAbstractButton::pressed, this, [this, i] {
            setFocus(Qt::MouseFocusReason);
            SetTab(i);
        });
        // Lets eventFilter() see the button's access key before the button does.
        button->installEventFilter(this);
    }
    stack_->setCurrentIndex(0);
}

int EditorTabControl::headerPixels() const { return TwipsToPixels(EditorHeaderRows() * RowTwips); }

// A number outside the tabs is ignored, so Left on the first tab and Right on the last do nothing
// and need no check of their own. Choosing the current tab again does nothing either: no
// tabChanged is sent and no boxes are replayed.
void EditorTabControl::SetTab(int tab) {
    if (tab < 0 || tab >= EditorTabCount() || tab == tab_) return;
    const int previous = tab_;
    // Set before the signal goes out, because the window's slot asks Tab() for the new tab and
    // gets only the old one as its argument.
    tab_ = tab;
    stack_->setCurrentIndex(tab);
    // Every button is repainted, since the look of a tab also depends on whether its neighbour is
    // current.
    for (auto* b : buttons_) b->update();
    emit tabChanged(previous);
}

bool EditorTabControl::eventFilter(QObject* watched, QEvent* event) {
    // An access key chooses its tab at once and gives the tab control the focus.
    if (event->type() == QEvent::Shortcut) {
        for (int i = 0; i < EditorTabCount(); ++i)
            if (watched == buttons_[static_cast<std::size_t>(i)]) {
                setFocus(Qt::ShortcutFocusReason);
                SetTab(i);
                // The event stops here; passed on, it would make the button act on the access key
                // as well.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void EditorTabControl::keyPressEvent(QKeyEvent* e) {
    // Records the press, so that keyReleaseEvent() can check the release against it.
    pressed_.press(e);
    if (e->key() == Qt::Key_Left && e->modifiers() == Qt::NoModifier) {
        SetTab(tab_ - 1);
    } else if (e->key() == Qt::Key_Right && e->modifiers() == Qt::NoModifier) {
        SetTab(tab_ + 1);
    } else {
        QWidget::keyPressEvent(e);
    }
}

void EditorTabControl::keyReleaseEvent(QKeyEvent* e) {
    if (!pressed_.release(e)) return QWidget::keyReleaseEvent(e);
    const int code = VirtualKeyCode(e);
    // A key without a code goes to the base class and raises no keyUp.
    if (code == 0) return QWidget::keyReleaseEvent(e);
    emit keyUp(code, (e->modifiers() & Qt::ShiftModifier) ? 1 : 0);
}

void EditorTabControl::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    emit mouseMoved();
}

void EditorTabControl::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // The current tab shows the tab control's focus, and the buttons get no focus event of their
    // own to repaint on.
    for (auto* b : buttons_) b->update();
}

void EditorTabControl::focusOutEvent(QFocusEvent* e) {
    // Forgets the keys held down, as their releases may go to another control.
    pressed_.clear();
    QWidget::focusOutEvent(e);
    for (auto* b : buttons_) b->update();
}

void EditorTabControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The stack fills the whole control, under the header too; PlaceHeader() then lays the buttons
    // over it.
    stack_->setGeometry(rect());
    PlaceHeader();
}

void EditorTabControl::PlaceHeader() {
    const int row = TwipsToPixels(RowTwips);
    const int w = width();
    for (int i = 0; i < EditorTabCount(); ++i) {
        const int column = i % EditorTabsPerRow;
        // Each edge is computed from the full width, so a column ends exactly where the next
        // begins and the last one ends at the control's edge. A width of 257 gives the edges 0,
        // 85, 171 and 257, with no gap from rounding.
        const int x0 = w * column / EditorTabsPerRow;
        const int x1 = w * (column + 1) / EditorTabsPerRow;
        auto* b = buttons_[static_cast<std::size_t>(i)];
        b->setGeometry(x0, (i / EditorTabsPerRow) * row, x1 - x0, row);
        b->raise();
    }
}

// ---------------------------------------------------------------------------------------
// Boxes and the list

EditorBox::EditorBox(const QString& name, QWidget* parent) : LabelControl(name, parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWordWrap(true);
    // Tells Qt not to clear the background first, so paintEvent() has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTwips(0, 0, EditorBoxWidth, EditorBoxHeight);
}

void EditorBox::paintEvent(QPaintEvent* e) {
    // The box's colour fills it whatever the style does with a label's background.
    {
        // This painter must end before the base class paints, since a widget takes one active
        // painter at a time; the inner block sees to that.
        QPainter painter(this);
        painter.fillRect(rect(), backColor().isValid() ? backColor() : palette().color(QPalette::Window));
    }
    LabelControl::paintEvent(e);
}

// The text colour follows the background, so that the name stays readable in the normal and in the
// selected colour.
void EditorBox::setBackColor(const QColor& c) {
    LabelControl::setBackColor(c);
    setForeColor(LegibleTextColor(c));
}

// Keeps the text as given beside the text shown. boxText() is what the tab change looks up in the
// list, so it must not be the converted one.
void EditorBox::setBoxText(const QString& text) {
    text_ = text;
    setText(ToDisplayText(text));
}

RuneListBox::RuneListBox(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("List1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection changes after the current row has moved, by mouse and by keyboard.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        clickRaised_ = true;
        emit click();
    });
}

void RuneListBox::mousePressEvent(QMouseEvent* e) {
    // Tells whether the press changes the selection. On a new entry the base class raises click()
    // through the signal above and sets the flag; on the selected entry the flag stays false and
    // click() is sent below, so a press gives one click, not two.
    clickRaised_ = false;
    QListWidget::mousePressEvent(e);
    // A click on the entry already selected is a click all the same.
    if (!clickRaised_ && e->button() == Qt::LeftButton && itemAt(e->position().toPoint())) emit click();
}

void RuneListBox::keyPressEvent(QKeyEvent* e) {
    // With no entry selected the focus still rests on an entry, and the first arrow key or
    // letter would start after it: start before the first entry instead.
    if (selectedItems().isEmpty() && StepsThroughRuneList(e->key(), e->text()))
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    pressed_.press(e);
    QListWidget::keyPressEvent(e);
}

void RuneListBox::keyReleaseEvent(QKeyEvent* e) {
    // The list handles the release whatever follows; only the keyUp signal depends on the recorded
    // press and on the key having a code.
    QListWidget::keyReleaseEvent(e);
    if (!pressed_.release(e)) return;
    const int code = VirtualKeyCode(e);
    if (code != 0) emit keyUp(code, (e->modifiers() & Qt::ShiftModifier) ? 1 : 0);
}

void RuneListBox::focusOutEvent(QFocusEvent* e) {
    pressed_.clear();
    QListWidget::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------
// The window

SpreadEditor::SpreadEditor(EditorHost& host)
    : QDialog(host.DialogParent(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host) {
    setObjectName(QStringLiteral("SpreadEditor"));
    setWindowTitle(QStringLiteral("Spread Editor"));
    setModal(true);
    setSizeGripEnabled(false);
    setFont(DialogFont());
    setFixedSize(TwipsToPixels(5910), TwipsToPixels(6735));
    BuildControls();
}

// Makes the controls in an order that matters: the tab control first, because its pages are the
// parents of the boxes, and the tab order last, when every control exists. Places and sizes are in
// twips.
void SpreadEditor::BuildControls() {
    SSTab1 = new EditorTabControl(this);
    SSTab1->setTwips(15, 75, 3855, 6225);
    connect(SSTab1, &EditorTabControl::tabChanged, this, &SpreadEditor::SSTab1_Click);
    connect(SSTab1, &EditorTabControl::keyUp, this, &SpreadEditor::SSTab1_KeyUp);
    connect(SSTab1, &EditorTabControl::mouseMoved, this, [this] { ShowHint(EditorHints::TabControl); });

    boxes_.resize(EditorTabs().size());
    captions_.resize(EditorTabs().size());
    for (int t = 0; t < EditorTabCount(); ++t) {
        const EditorTabInfo& tab = EditorTabs()[static_cast<std::size_t>(t)];
        QWidget* page = SSTab1->page(t);
        for (int k = 0; k < tab.boxCount(); ++k) {
            const EditorBoxInfo& info = tab.boxes[static_cast<std::size_t>(k)];
            auto* box = new EditorBox(tab.boxObjectName(k), page);
            box->setTwips(info.left, info.top, EditorBoxWidth, EditorBoxHeight);
            box->setBackColor(tab.normal);
            // The numbers t and k are captured by value, so each box reports its own place after
            // the loops have ended.
            connect(box, &LabelControl::clicked, this, [this, t, k] { Box_Click(t, k); });
            boxes_[static_cast<std::size_t>(t)].push_back(box);
            QLabel* caption = nullptr;
            if (!info.caption.isEmpty()) {
                // A plain label that names the box; clicking it does nothing.
                caption = new QLabel(info.caption, page);
                caption->setObjectName(tab.boxObjectName(k) + QStringLiteral("_Caption"));
                caption->setWordWrap(true);
                caption->setAlignment((info.captionCentred ? Qt::AlignHCenter : Qt::AlignLeft) |
                                      Qt::AlignTop);
                caption->setGeometry(info.captionRect.toPixels());
            }
            // A box without a caption adds a null pointer, so that captions_[t][k] still belongs
            // to box k. Whoever reads captions_ has to allow for null.
            captions_[static_cast<std::size_t>(t)].push_back(caption);
        }
    }

    List1 = new RuneListBox(this);
    Place(List1, 3975, 195, 1830, 3375);
    for (const RuneListEntry& entry : SortedRuneList()) {
        auto* item = new QListWidgetItem(entry.text, List1);
        // The pick takes the rune's state from here, since the list is sorted by name and an
        // entry's row is not its state.
        item->setData(Qt::UserRole, static_cast<int>(entry.state));
    }
    QPalette listPalette = List1->palette();
    listPalette.setColor(QPalette::Base, listPalette.color(QPalette::Button));
    List1->setPalette(listPalette);
    {
        // The list starts with no entry selected.
        const QSignalBlocker blocker(List1);
        List1->setCurrentRow(-1);
        List1->clearSelection();
    }
    // Connected only after the selection has been cleared, so that building the window makes no
    // pick.
    connect(List1, &RuneListBox::click, this, &SpreadEditor::List1_Click);
    connect(List1, &RuneListBox::keyUp, this, &SpreadEditor::List1_KeyUp);

    EditInstructions = new QLabel(this);
    EditInstructions->setObjectName(QStringLiteral("EditInstructions"));
    EditInstructions->setWordWrap(true);
    EditInstructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(EditInstructions, 4020, 3660, 1710, 1830);

    auto button = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // No button is the default: Enter presses a button only while it has the focus.
        b->setAutoDefault(false);
        b->setDefault(false);
        // Without tracking, Qt sends moves only while a mouse button is down, and the hints in
        // eventFilter() would not follow the pointer.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        Place(b, left, top, width, 345);
        return b;
    };
    Command1 = button("Command1", QStringLiteral("OK"), 4035, 5505, 810);
    Command2 = button("Command2", QStringLiteral("Cancel"), 4965, 5505, 810);
    Command3 = button("Command3", QStringLiteral("Reset "), 4035, 5955, 1740);
    connect(Command1, &QPushButton::clicked, this, &SpreadEditor::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SpreadEditor::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &SpreadEditor::Command3_Click);

    Check1 = new QCheckBox(QStringLiteral("Remember Edited Spreads"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setMouseTracking(true);
    Check1->installEventFilter(this);
    Place(Check1, 135, 6405, 2460, 285);
    // toggled is also raised by setChecked(), but only when the value changes. Form_Load() and
    // ResetEditor() therefore reach Check1_Click() too when they change the check box.
    connect(Check1, &QCheckBox::toggled, this, &SpreadEditor::Check1_Click);

    setTabOrder(SSTab1, List1);
    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Check1);
}

// ---------------------------------------------------------------------------------------
// Small accessors

int SpreadEditor::Tab() const { return SSTab1->Tab(); }
void SpreadEditor::SetTab(int tab) { SSTab1->SetTab(tab); }

// Compares colours, so a tab's normal and selected colours must differ; if they were equal, every
// box in the normal colour would count as selected.
bool SpreadEditor::IsSelected(int tab, int k) const {
    return Box(tab, k)->backColor() == EditorTabs()[static_cast<std::size_t>(tab)].selected;
}

// An entry can be current without being selected, so both are asked for; otherwise the entry the
// focus rests on would be taken for a pick.
int SpreadEditor::ListIndex() const {
    const QListWidgetItem* item = List1->currentItem();
    return item && item->isSelected() ? List1->row(item) : -1;
}

// Selects an entry from code and runs the pick once. An index out of range, or equal to the
// present one, makes no pick; -1 clears the selection, and List1_Click() then returns at once.
void SpreadEditor::SetListIndex(int index) {
    if (index < -1 || index >= List1->count() || index == ListIndex()) return;
    {
        // Keeps the list's own click signal quiet, as the pick is called directly below and would
        // otherwise run twice.
        const QSignalBlocker blocker(List1);
        List1->setCurrentRow(index);
        if (index < 0) List1->clearSelection();
    }
    List1_Click();
}

// The index must be that of an existing entry; List1_Click() checks for -1 before it asks.
int SpreadEditor::ItemData(int index) const { return List1->item(index)->data(Qt::UserRole).toInt(); }

double SpreadEditor::Width() const { return PixelsToTwips(frameGeometry().width()); }
double SpreadEditor::Height() const { return PixelsToTwips(frameGeometry().height()); }
double SpreadEditor::Left() const { return PixelsToTwips(frameGeometry().x()); }
double SpreadEditor::Top() const { return PixelsToTwips(frameGeometry().y()); }

// ---------------------------------------------------------------------------------------
// Loading, boxes, keys and the pick

void SpreadEditor::Form_Load() {
    // Read before StartComposing(), which leaves nothing shown. Cancel uses the value to decide
    // whether a spread comes back.
    SpreadShownBeforeEdit = host_.State().shown == 1 ? 1 : 0;
    // The caption names the first tab's spread, the tab the window opens on.
    host_.StartComposing(EditorTabs().front().spread);
    // At the right edge of the screen, vertically centred, whatever the main window's place.
    const double left = ScreenWidth() - Width() - 180;
    const double top = (ScreenHeight() - Height()) / 2;
    move(TwipsToPixels(left), TwipsToPixels(top));
    Check1->setChecked(RememberEdits == 1);
    // Called directly because the control already stands on tab 0, so SetTab(0) would send no
    // signal. This call fills the first tab with its remembered picks.
    SSTab1_Click(0);
}

// Reached by a mouse click and, through SSTab1_KeyUp(), by a digit key. The lone box of tab 0
// switches between its two colours; on the other tabs at most one box is selected afterwards.
void SpreadEditor::Box_Click(int tab, int index) {
    const EditorTabInfo& info = EditorTabs()[static_cast<std::size_t>(tab)];
    if (tab == 0) {
        EditorBox* box = Box(0, 0);
        box->setBackColor(box->backColor() == info.normal ? info.selected : info.normal);
    } else {
        // A click selects a box in its normal colour and returns every other box to normal,
        // so a second click on the selected box leaves none selected.
        for (int i = 0; i < BoxCount(tab); ++i) {
            EditorBox* box = Box(tab, i);
            // Tests the colour the box had before this click, so it has to come before the line
            // that changes it.
            const bool select = i == index && box->backColor() == info.normal;
            box->setBackColor(select ? info.selected : info.normal);
        }
    }
    // The list gets the focus so that a rune can be picked from the keyboard at once.
    List1->setFocus(Qt::OtherFocusReason);
}

void SpreadEditor::SSTab1_KeyUp(int keyCode, int) {
    const int digit = DigitOfKeyCode(keyCode);
    const int tab = Tab();
    // Digits count from 1 and boxes from 0: digit 3 selects box 2. On a tab with three boxes,
    // digit 4 does nothing.
    if (digit >= 1 && digit <= BoxCount(tab)) Box_Click(tab, digit - 1);
}

void SpreadEditor::List1_KeyUp(int keyCode, int) {
    // Key code 13 returns the focus to the tab control, where the next digit key selects another
    // box.
    if (keyCode == 13) SSTab1->setFocus(Qt::OtherFocusReason);
}

// Gives the chosen entry to the selected box; with none selected, the pick changes nothing. If box
// 2 of tab 1 is selected and "Algiz" is picked, the box holds a line break and "Algiz",
// EditedSpreads[1][2] holds "Algiz", and the host gets position 2 with that entry's state. The box
// stays selected, so another pick replaces this one.
void SpreadEditor::List1_Click() {
    const int entry = ListIndex();
    if (entry < 0) return; // no entry to take a rune from
    const int tab = Tab();
    const QString text = List1->item(entry)->text();
    for (int k = 0; k < BoxCount(tab); ++k) {
        if (!IsSelected(tab, k)) continue;
        Box(tab, k)->setBoxText(BoxLineBreak + text);
        // The record is written whether or not edits are remembered; closing the window without
        // remembering clears it. EditedSpreads is 6 by 6, so there can be no more than six tabs,
        // nor six boxes to a tab.
        EditedSpreads[static_cast<std::size_t>(tab)][static_cast<std::size_t>(k)] = text;
        host_.ComposePosition(k, static_cast<RuneState>(ItemData(entry)));
    }
}

// ---------------------------------------------------------------------------------------
// Tabs and remembered picks

void SpreadEditor::SSTab1_Click(int previousTab) {
    // Leaving a tab forgets the records of its empty boxes; the Odins Rune tab keeps its
    // record, since the load runs this change while every box is still empty.
    if (previousTab >= 1 && previousTab < EditorTabCount())
        for (int k = 0; k < BoxCount(previousTab); ++k)
            if (Box(previousTab, k)->isEmpty())
                EditedSpreads[static_cast<std::size_t>(previousTab)][static_cast<std::size_t>(k)].clear();
    const int tab = Tab();
    const EditorTabInfo& info = EditorTabs()[static_cast<std::size_t>(tab)];
    // Comes before the replay below, because it leaves nothing shown and would wipe the positions
    // just composed.
    host_.ComposeSpread(info.spread);
    // All boxes go back to normal first, so that during the replay only the box being played is
    // selected and takes the pick.
    for (int k = 0; k < BoxCount(tab); ++k) Box(tab, k)->setBackColor(info.normal);
    for (int k = 0; k < BoxCount(tab); ++k) {
        EditorBox* box = Box(tab, k);
        // While edits are remembered, the record decides what the box holds, even from an earlier
        // opening. Otherwise the box keeps the text it got in this one.
        if (RememberEdits == 1) {
            const QString& record = EditedSpreads[static_cast<std::size_t>(tab)][static_cast<std::size_t>(k)];
            box->setBoxText(record.isEmpty() ? QString() : BoxLineBreak + record);
        }
        if (box->isEmpty()) continue;
        // Play the box back through the pick, as if the user had picked its entry again.
        SetListIndex(-1);
        // The pick goes to selected boxes only, so the box is selected for just this one call. The
        // clearing above lets two boxes in a row hold the same rune: SetListIndex() would skip an
        // index that is already set.
        box->setBackColor(info.selected);
        // A text that matches no entry gives -1, and the box is passed over without a pick.
        SetListIndex(EntryEndingBoxText(box->boxText()));
        box->setBackColor(info.normal);
    }
    // Leaves no entry selected, so that the user's next choice counts as a new pick even if it is
    // the rune replayed last.
    SetListIndex(-1);
}

// Empties every tab, the records and the check box. It does not call the host, so OK can run it
// after the spread has been accepted and Cancel after the old one is back.
void SpreadEditor::ResetEditor() {
    for (int t : EditorResetOrder()) {
        const QColor normal = EditorTabs()[static_cast<std::size_t>(t)].normal;
        for (int k = 0; k < BoxCount(t); ++k) {
            Box(t, k)->setBackColor(normal);
            Box(t, k)->setBoxText(QString());
        }
    }
    for (auto& row : EditedSpreads)
        for (auto& record : row) record.clear();
    // Runs Check1_Click() only if the box was checked; the line below sets the value in either
    // case.
    Check1->setChecked(false);
    RememberEdits = 0;
}

void SpreadEditor::Command3_Click() { ResetEditor(); }

void SpreadEditor::Check1_Click() {
    if (Check1->isChecked()) {
        RememberEdits = 1;
        return;
    }
    RememberEdits = 0;
    // Unchecking forgets the records of all tabs at once, while the texts in the boxes and the
    // spread composed so far stay.
    for (auto& row : EditedSpreads)
        for (auto& record : row) record.clear();
}

void SpreadEditor::ShowHint(const QString& text) {
    // Mouse moves come in quick succession, so the label is set only when the hint changes.
    if (EditInstructions->text() != text) EditInstructions->setText(text);
}

// ---------------------------------------------------------------------------------------
// OK and Cancel

void SpreadEditor::Command1_Click() {
    // Done even when the check below fails and the window stays open.
    host_.OfferComposedSpread();
    const int tab = Tab();
    const EditorTabInfo& info = EditorTabs()[static_cast<std::size_t>(tab)];
    // Only the current tab has to be complete. With box 0 filled and box 1 empty, the message
    // appears, box 1 becomes the selected one and the window stays open.
    for (int k = 0; k < BoxCount(tab); ++k) {
        if (!Box(tab, k)->isEmpty()) continue;
        ShowMessage(this, IncompleteSpreadMessage);
        // The first empty box is selected, so that the next pick fills it.
        for (int i = 0; i < BoxCount(tab); ++i) Box(tab, i)->setBackColor(info.normal);
        Box(tab, k)->setBackColor(info.selected);
        return;
    }
    host_.AcceptComposedSpread();
    // With the check box set, EditedSpreads is left alone, and the next opening fills its boxes
    // from it.
    if (!Check1->isChecked()) ResetEditor();
    QDialog::accept();
}

void SpreadEditor::Command2_Click() {
    // The caption was saved by OpenSpreadEditor() and the shown flag by Form_Load(), so both must
    // have run before Cancel can work.
    host_.PutBackAfterEditor(SpreadBeforeEdit, SpreadShownBeforeEdit == 1);
    // Without remembering, Cancel forgets this opening's picks as OK does, whether or not
    // a spread was shown before.
    if (!Check1->isChecked()) ResetEditor();
    // Names the base class on purpose: a plain reject() would come back here through the override
    // below and never end.
    QDialog::reject();
}

// QDialog calls this for Escape and when the window is closed, so those put the earlier spread
// back just as the button does.
void SpreadEditor::reject() { Command2_Click(); }

void SpreadEditor::keyPressEvent(QKeyEvent* e) {
    // Enter presses the button that has the focus, and no other.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            b->click();
            return;
        }
        // Not handed to QDialog, which would look for a default button to press.
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool SpreadEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (watched == Command1)
            ShowHint(EditorHints::Ok);
        else if (watched == Command2)
            ShowHint(EditorHints::Cancel);
        else if (watched == Command3)
            ShowHint(EditorHints::Reset);
        else if (watched == Check1)
            ShowHint(EditorHints::Remember);
    }
    // The move is only watched, not consumed, so the button or check box still handles it.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Opening from the main window

void OpenSpreadEditor(EditorHost& host) {
    // The spread on show is set aside; the editor composes on an empty spread.
    SpreadBeforeEdit = host.State().caption;
    // Comes after the caption is saved, since composing replaces the caption on the main window.
    host.SetAsideForEditor();
    // A new window at every opening, so each starts with empty boxes on the first tab.
    SpreadEditor editor(host);
    editor.Form_Load();
    // The editor is a local object and is destroyed once this call returns; what has to last is in
    // the shared values and in the host.
    Seams().runModal(&editor);
}

} // namespace tessivar
