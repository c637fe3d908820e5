#include "casting/timerform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessivar"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    return tessivar::RunProgram(app);
}
