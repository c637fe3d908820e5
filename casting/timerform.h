#pragma once
// The splash window that opens first, and again as the version box.
#include "casting/controls.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace tessivar {

class TimerForm : public QWidget {
    Q_OBJECT
public:
    explicit TimerForm(QWidget* parent = nullptr);
    ~TimerForm() override;

    void Form_Load();
    void Timer2_Timer();
    void Timer1_Timer();
    void Image1_Click();

    ImageControl* Image1 = nullptr;
    LabelControl* Label1 = nullptr;
    LabelControl* Label2 = nullptr;
    LabelControl* Label5 = nullptr;
    LabelControl* Label4 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer1 = nullptr;
    std::int16_t LoadStep = 0;
};

// Whether another instance was running when this one started, decided once at start.
bool AnotherInstanceRunning();
// The command line: everything after the program's name, the arguments joined by blanks.
QString CommandLineFile();
// Runs the program from its splash; returns the exit code.
int RunProgram(QApplication& app);

} // namespace tessivar
