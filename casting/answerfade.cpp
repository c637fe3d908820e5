/*
 * Runs the fade from the timer's ticks: Begin or Again blackens and hides the answer, then Tick
 * counts out a delay and raises the colour level. The constructor connects nothing to the timer,
 * so its owner must call Tick. After Begin, the button stays locked until the last Tick or Stop;
 * StopTicking leaves it locked.
 */
#include "casting/answerfade.h"

#include "casting/controls.h"
#include "casting/spreadpositions.h"
#include "catalogue/runetables.h"

#include <QPushButton>
#include <QTimer>

namespace tessivar {

QString YesNoAnswer(int state) {
    if (IsUprightReversible(state)) return QStringLiteral("Yes");
    if (IsReversed(state)) return QStringLiteral("No");
    return QStringLiteral("Draw another Rune");
}

AnswerFade::AnswerFade(QWidget* window, LabelControl* answer, QPushButton* castRunes)
    : timer_(new QTimer(window)), answer_(answer), castRunes_(castRunes) {
    timer_->setObjectName(QStringLiteral("TimerYesNo"));
    timer_->setInterval(10);
}

void AnswerFade::Begin(int rune) {
    castRunes_->setEnabled(false);
    timer_->stop();
    answer_->hide();
    answer_->setForeColor(Colors::Black);
    // A value that is no rune state keeps the answer it had.
    if (IsRuneState(rune)) answer_->setText(YesNoAnswer(rune));
    timer_->start();
}

void AnswerFade::Again(int rune, bool shown) {
    answer_->hide();
    answer_->setForeColor(Colors::Black);
    answer_->setText(YesNoAnswer(rune));
    if (shown) timer_->start();
}

void AnswerFade::Stop() {
    // With no fade under way, the button's enabled state is left alone.
    if (!timer_->isActive() && ticks_ == 0 && level_ == 0) return;
    timer_->stop();
    ticks_ = 0;
    level_ = 0;
    castRunes_->setEnabled(true);
}

void AnswerFade::StopTicking() { timer_->stop(); }

void AnswerFade::Tick(int rune, bool windowTakesFocus) {
    ++ticks_;
    if (ticks_ <= 15) return;
    answer_->show();
    // From zero counters, ticks 16 to 30 give 17 to 255; tick 31 reaches 272 and ends the fade.
    level_ += 17;
    if (level_ > 255) {
        level_ = 0;
        ticks_ = 0;
        timer_->stop();
        castRunes_->setEnabled(true);
        if (windowTakesFocus) castRunes_->setFocus();
        return;
    }
    // Tested after the counting, so a value that is no rune state still lets the fade end and
    // unlock the button.
    if (!IsRuneState(rune)) return;
    const int L = level_;
    answer_->setForeColor(IsUprightReversible(rune) ? QColor(0, L, 0)
                          : IsReversed(rune)        ? QColor(L, 0, 0)
                                                    : QColor(0, 0, L));
}

} // namespace tessivar
