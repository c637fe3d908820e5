#include "casting/runemain.h"
#include "casting/timerform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessivar"));
    return tessivar::RunProgram(app);
}
