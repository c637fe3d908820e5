#include "casting/controls.h"
#include "casting/timerform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessivar"));
    // The desktop entry the windows belong to, for the desktop's task bar and icons.
    QApplication::setDesktopFileName(QStringLiteral("tessivar"));
    QApplication::setWindowIcon(tessivar::ProgramIcon());
    return tessivar::RunProgram(app);
}
