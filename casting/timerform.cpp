#include "casting/timerform.h"

#include "casting/runemain.h"
#include "casting/windows.h"
#include "catalogue/runetables.h"

namespace tessivar {

TimerForm::TimerForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TimerForm"));
    Windows::TimerForm = this;
}

TimerForm::~TimerForm() = default;

void TimerForm::Form_Load() { LoadRuneTables(); }
void TimerForm::Timer2_Timer() {}
void TimerForm::Timer1_Timer() {}
void TimerForm::Image1_Click() {}

bool AnotherInstanceRunning() { return false; }
QString CommandLineFile() { return QString(); }

int RunProgram(QApplication& app) {
    LoadRuneTables();
    auto* main = new RuneMain;
    SetMainWindow(main);
    main->Form_Load();
    main->show();
    return app.exec();
}

} // namespace tessivar
