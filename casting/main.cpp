#include "casting/timerform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessivar"));
    // The desktop entry the windows belong to, for the desktop's task bar and icons.
    QApplication::setDesktopFileName(QStringLiteral("tessivar"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    return tessivar::RunProgram(app);
}
