#pragma once
// The about window: title and version over a star field with two gliding pictures, and
// the links to the maker's web pages.
#include "casting/controls.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class QPushButton;
class QTimer;

namespace tessivar {

class RandomSource;

// The colours of the links.
inline const QColor LinkColor(0, 192, 0);
inline const QColor LinkHoverColor(255, 0, 0);

// The height of the star band at the top of the window, in twips.
inline constexpr int StarBandHeight = 1890;
// Points drawn before the band is wiped.
inline constexpr int StarsPerRound = 2000;

class PreferencesHost;

class HelpInfo : public QWidget {
    Q_OBJECT
public:
    // The about window of the main window the host stands for, which it hides while open.
    explicit HelpInfo(PreferencesHost& host);
    ~HelpInfo() override;

    void Form_Load();
    void Command1_Click();
    void Timer1_Timer(); // the gliding pictures
    void Timer2_Timer(); // the star field
    void Image3_MouseMove();
    void Link_MouseMove(LabelControl* link);
    void Link_Click(LabelControl* link, const QString& address);

    // The star field draws from this source (five numbers a point); tests give their own.
    void SetRandom(std::unique_ptr<RandomSource> random);

    ImageControl* Image3 = nullptr;
    ImageControl* Image1 = nullptr;
    ImageControl* Image2 = nullptr;
    LabelControl* Label1 = nullptr;
    LabelControl* Label2 = nullptr;
    LabelControl* Label5 = nullptr;
    LabelControl* Label10 = nullptr;
    LabelControl* Label11 = nullptr;
    LabelControl* Label7 = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // Points drawn since the band was last wiped.
    int StarCount = 0;
    // The last point drawn, in twips from the inner top left corner, and its colour.
    QPoint LastStar;
    QColor LastStarColor;
    // What the window's surface holds: the star points on black.
    const QImage& Surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    PreferencesHost& host_;
    std::unique_ptr<RandomSource> random_;
    QImage surface_;
    bool closed_ = false;
};

// Help > About: shows the about window, made once and kept while it is open.
void ShowAboutWindow(PreferencesHost& host);

} // namespace tessivar
