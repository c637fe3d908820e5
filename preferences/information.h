#pragma once
// The rune viewer: the reading of any rune, shown on the main window's large rune and
// reading panel while the spread on show is set aside.
#include "casting/controls.h"

#include <QDialog>
#include <QPixmap>

class QComboBox;
class QPushButton;

namespace tessivar {

class PreferencesHost;

// The first entry of the rune list (SortedRuneList) whose text equals the typed text whole,
// letters of either case; -1 when none.
int MatchTypedRune(const QString& typed);
// True when a longer entry begins with the text of entry index, so that typing can go on
// from it to that entry.
bool RuneEntryCanGrow(int index);

class Information : public QDialog {
    Q_OBJECT
public:
    // The viewer of the main window the host stands for.
    explicit Information(PreferencesHost& host);
    ~Information() override;

    void Form_Load();
    void Combo1_Click(int index);
    void Combo1_Change(const QString& text);
    void Command1_Click();
    // Gives the main window its spread back; runs once, on whichever way the window closes.
    void Form_Unload();

    // Every way of closing passes here.
    void done(int result) override;

    LabelControl* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;

    // The box's text in lower case, at its last change.
    QString TypedName;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void ShowEntry(int index);
    // True while a key pressed in the open list is handled.
    bool keyInList_ = false;
    PreferencesHost& host_;
    QPixmap background_;
    bool unloaded_ = false;
};

// File > View the Runes: the display is cleared (whether a spread is shown stays as it
// was), the viewer runs, and its closing gives the main window its spread back.
void ViewTheRunes(PreferencesHost& host);

} // namespace tessivar
