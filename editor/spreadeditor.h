#pragma once
// The spread editor: one tab per editable spread, a box per position, and the rune list.
// A pick goes at once into the box, into SpreadRune and onto the main window, which shows
// the spread being composed while the editor is open. The handlers are named by control
// and event like the main window's.
#include "casting/controls.h"
#include "casting/keypresses.h"
#include "editor/editorhost.h"
#include "editor/editortables.h"

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <array>
#include <vector>

class QCheckBox;
class QPushButton;
class QStackedWidget;

namespace tessivar {

class EditorTabControl;

// One tab of the two-row header, drawn as a tab by the style.
class EditorTabButton : public QAbstractButton {
    Q_OBJECT
public:
    EditorTabButton(EditorTabControl* owner, int index, const QString& caption);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    EditorTabControl* owner_;
    int index_;
};

// A tab page: the panel under the header, with the page's boxes and labels placed in the
// tab control's own coordinates.
class EditorTabPage : public QWidget {
    Q_OBJECT
public:
    EditorTabPage(EditorTabControl* owner, int index);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    EditorTabControl* owner_;
};

// The tab control SSTab1: a tab per editable spread (six today) in rows of three above one
// page at a time. Its current tab is Tab() 0..5; every change of it, by a click, an access
// key, the arrow keys or SetTab, reports the tab left through tabChanged.
class EditorTabControl : public QWidget, public TwipsPlaced {
    Q_OBJECT
public:
    // Height of one row of tabs, twips; the page begins below the header's rows.
    static constexpr int RowTwips = 345;

    explicit EditorTabControl(QWidget* parent);
    int Tab() const { return tab_; }
    void SetTab(int tab);
    EditorTabPage* page(int tab) const { return pages_[static_cast<std::size_t>(tab)]; }
    EditorTabButton* tabButton(int tab) const { return buttons_[static_cast<std::size_t>(tab)]; }
    int headerPixels() const;

signals:
    void tabChanged(int previousTab);
    void keyUp(int keyCode, int shift);
    void mouseMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void PlaceHeader();
    KeyPresses pressed_; // a release counts only with its press
    int tab_ = 0;
    QStackedWidget* stack_ = nullptr;
    std::vector<EditorTabPage*> pages_;
    std::vector<EditorTabButton*> buttons_;
};

// A position box: a bordered label whose background colour says whether it is selected
// and whose text is CR LF and the picked entry, or empty.
class EditorBox : public LabelControl {
    Q_OBJECT
public:
    EditorBox(const QString& name, QWidget* parent);
    // The text as the editor keeps it ("\r\nAlgiz"); empty for an empty box.
    QString boxText() const { return text_; }
    void setBoxText(const QString& text);
    bool isEmpty() const { return text_.isEmpty(); }
    // The box's colour, with the name on it in black or white, whichever reads better there.
    void setBackColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
};

// The rune list: reports every setting of its selected entry as Click, also a click on the
// entry already selected, and its key releases as KeyUp.
class RuneListBox : public QListWidget {
    Q_OBJECT
public:
    explicit RuneListBox(QWidget* parent);

signals:
    void click();
    void keyUp(int keyCode, int shift);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool clickRaised_ = false;
    KeyPresses pressed_; // a release counts only with its press
};

class SpreadEditor : public QDialog {
    Q_OBJECT
public:
    // The editor composes on the main window the host stands for.
    explicit SpreadEditor(EditorHost& host);

    // --- Controls ---------------------------------------------------------------------
    EditorTabControl* SSTab1 = nullptr;
    RuneListBox* List1 = nullptr;
    QLabel* EditInstructions = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel
    QPushButton* Command3 = nullptr; // "Reset "
    QCheckBox* Check1 = nullptr;     // Remember Edited Spreads

    int Tab() const;
    void SetTab(int tab);
    EditorBox* Box(int tab, int k) const {
        return boxes_[static_cast<std::size_t>(tab)][static_cast<std::size_t>(k)];
    }
    int BoxCount(int tab) const { return static_cast<int>(boxes_[static_cast<std::size_t>(tab)].size()); }
    QLabel* BoxCaption(int tab, int k) const {
        return captions_[static_cast<std::size_t>(tab)][static_cast<std::size_t>(k)];
    }
    bool IsSelected(int tab, int k) const;
    // The list's selected entry, -1 when none; setting it raises List1_Click.
    int ListIndex() const;
    void SetListIndex(int index);
    int ItemData(int index) const;

    // Outer size and place in twips.
    double Width() const;
    double Height() const;
    double Left() const;
    double Top() const;

    // --- Handlers ---------------------------------------------------------------------
    void Form_Load();
    // The click of box index on tab (lblOdinEdit, ThreeRune(index), ... lblRectify(index)),
    // which the digit keys run too.
    void Box_Click(int tab, int index);
    void SSTab1_KeyUp(int keyCode, int shift);
    void List1_KeyUp(int keyCode, int shift);
    void List1_Click();                 // the pick
    void SSTab1_Click(int previousTab); // the tab change
    void ResetEditor();
    void Command1_Click(); // OK
    void Command2_Click(); // Cancel
    void Command3_Click(); // Reset
    void Check1_Click();
    void ShowHint(const QString& text);

    void reject() override; // Esc and a close from outside are Cancel

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    EditorHost& host_;
    std::vector<std::vector<EditorBox*>> boxes_;
    std::vector<std::vector<QLabel*>> captions_;
};

// Spread > Spread Editor: sets the spread on show aside and runs a new editor window.
void OpenSpreadEditor(EditorHost& host);

} // namespace tessivar
