#pragma once
// The fair floor for a window of the program: a bare main window of the same size that draws
// one line of text, so that it pays the font system's set-up as every real window does. Like
// the main window on its first start, it opens maximized (Show()).
#include <QMainWindow>
#include <QPainter>

namespace tessivar::bench {

// The main window's first size, 9420 x 7035 twips.
inline constexpr int FloorWidth = 628;
inline constexpr int FloorHeight = 469;

class TextWindow : public QMainWindow {
public:
    TextWindow() { resize(FloorWidth, FloorHeight); }
    void Show() { showMaximized(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Please Wait, Loading Tessivar"));
    }
};

} // namespace tessivar::bench
