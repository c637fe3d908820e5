#pragma once
// The answer of the "Yes or No" spread fading in under its rune. The timer TimerYesNo ticks
// every 10 ms; the first 15 ticks show nothing, then the answer shows and brightens by 17 a
// tick to full green, red or blue, and the tick after that ends the fade, gives "Cast Runes"
// back and the focus with it. The main window owns the label and the button; the fade holds
// its two counters, FadeTicks and FadeLevel, from one tick to the next.
#include <QString>

class QPushButton;
class QTimer;
class QWidget;

namespace tessivar {

class LabelControl;

// The answer of the "Yes or No" spread for the rune at position 0.
QString YesNoAnswer(int state);

class AnswerFade {
public:
    // The timer is made a child of the window; the label and the button are the window's.
    AnswerFade(QWidget* window, LabelControl* answer, QPushButton* castRunes);
    QTimer* Timer() const { return timer_; }

    // A spread laid out: "Cast Runes" locked, the timer stopped, the answer hidden in black
    // with the answer of the rune (a value that is no rune keeps the text it had), and the
    // timer started again; a fade under way goes on from where it was.
    void Begin(int rune);
    // A spread put back: the answer hidden in black with the answer of the rune, and the
    // timer started only while the spread counts as shown. "Cast Runes" is not locked.
    void Again(int rune, bool shown);
    // One tick, coloured from the rune at position 0 as it is now. The focus goes back to
    // "Cast Runes" at the end only when the window can take it.
    void Tick(int rune, bool windowTakesFocus);
    // Ends a running fade at once: counters back to 0, "Cast Runes" usable again.
    void Stop();
    // The timer stops where it is, as the program ends.
    void StopTicking();

private:
    QTimer* timer_;
    LabelControl* answer_;
    QPushButton* castRunes_;
    int ticks_ = 0; // FadeTicks
    int level_ = 0; // FadeLevel
};

} // namespace tessivar
