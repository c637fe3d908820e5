#pragma once
// The splash window that opens first, and again as the version box; the single-instance
// rule and the program's start.
#include "casting/controls.h"
#include "casting/instancelock.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace tessivar {

class RuneMain;

class TimerForm : public QWidget {
    Q_OBJECT
public:
    // The splash of a start, whose open timer makes the main window with openMainWindow;
    // or, given the running main window, the version box of that window.
    explicit TimerForm(std::function<RuneMain*()> openMainWindow);
    explicit TimerForm(RuneMain* main);
    ~TimerForm() override;

    // Version label, single-instance rule, centring, showing, rune tables.
    void Form_Load();
    // Steps the status line every 500 ms and stops on the fifth tick.
    void Timer2_Timer();
    // Opens (or raises) the main window, lets pending events run and closes the splash.
    void Timer1_Timer();
    // Closes the window, but only while the main window is visible.
    void Image1_Click();

    // True when the load turned this start away as a second instance: the program ends.
    bool Refused() const { return refused_; }

    ImageControl* Image1 = nullptr;
    LabelControl* Label1 = nullptr;
    LabelControl* Label2 = nullptr;
    LabelControl* Label5 = nullptr;
    LabelControl* Label4 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer1 = nullptr;
    std::int16_t LoadStep = 0;

private:
    void Build();
    std::function<RuneMain*()> openMainWindow_;
    RuneMain* main_ = nullptr;
    bool refused_ = false;
};

// The message a second instance shows, with the second line when it carries a command line.
QString SecondInstanceMessage(const QString& commandLine);

// Shows the second-instance message and returns false when another instance was running
// when this one started; returns true when the program may go on.
bool SingleInstanceRule();

// The command line: everything after the program's name, the arguments joined by blanks.
QString CommandLineFile();

// Runs the program from its splash; returns the exit code. With the environment variable
// TESSIVAR_MESSAGES_TO_STDERR=1 message boxes are written to standard error instead.
int RunProgram(QApplication& app);

} // namespace tessivar
