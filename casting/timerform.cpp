#include "casting/timerform.h"

#include "casting/runemain.h"
#include "casting/uiseams.h"
#include "casting/version.h"
#include "casting/windows.h"
#include "catalogue/resourcepictures.h"
#include "catalogue/runetables.h"

#include <QCloseEvent>
#include <cstdio>

namespace tessivar {

namespace {

const QColor Navy(0, 0, 128);

} // namespace

// ---------------------------------------------------------------------------------------
// The window

TimerForm::TimerForm(std::function<RuneMain*()> openMainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      openMainWindow_(std::move(openMainWindow)) {
    Build();
}

TimerForm::TimerForm(RuneMain* main)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      main_(main) {
    Build();
}

void TimerForm::Build() {
    // A splash window has no frame and no taskbar entry.
    setObjectName(QStringLiteral("TimerForm"));
    setWindowTitle(QStringLiteral("Timer"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The splash and the version box never take the keyboard from the main window: keys
    // typed while the box is up still go to "Cast Runes".
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window's own face, for the status line and the version.
    setFont(SansSerifFont());
    setFixedSize(TwipsRect{0, 0, 6780, 5430}.toPixels().size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Navy);
    setPalette(pal);
    setAutoFillBackground(true);

    // The picture lies at the back; the labels over it let it show through.
    Image1 = new ImageControl(QStringLiteral("Image1"), this, false);
    Image1->setTwips(15, 15, 6750, 5400);
    Image1->setPicture(TakePreparedPicture(QStringLiteral(":/pictures/splash.png")));
    connect(Image1, &ImageControl::clicked, this, &TimerForm::Image1_Click);

    auto addLabel = [this](const char* name, const TwipsRect& place, const QString& text,
                           const QColor& color) {
        auto* label = new LabelControl(QString::fromLatin1(name), this);
        label->setTwips(place);
        label->setText(text);
        label->setForeColor(color);
        // Text that does not fit the width goes on to the next line, as on the original labels.
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    const QFont loadingFont = NamedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    Label1 = addLabel("Label1", {345, 1590, 1650, 570}, QStringLiteral("Please Wait, Loading Tessivar"),
                      Colors::Red);
    Label1->setFont(loadingFont);
    Label2 = addLabel("Label2", {525, 2145, 1725, 525}, QStringLiteral("Use this time to clear your mind"),
                      Colors::Red);
    Label2->setFont(loadingFont);
    Label5 = addLabel("Label5", {300, 2655, 2340, 240}, QString(), Colors::White);
    Label4 = addLabel("Label4", {5880, 4860, 630, 330}, QString(), Colors::White);
    Label4->setFont(NamedFont(QStringLiteral("Arial"), 14.25, false));

    // Both timers run from the moment the window exists, on the millisecond rather than
    // within the few percent a coarse timer may be early or late.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, &TimerForm::Timer2_Timer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TimerForm::Timer1_Timer);
    Timer2->start();
    Timer1->start();

    Windows::TimerForm = this;
}

TimerForm::~TimerForm() = default;

void TimerForm::Form_Load() {
    Label4->setText(QStringLiteral("%1.%2").arg(VersionMajor).arg(VersionMinor));
    if (AnotherInstanceRunning()) {
        // This start ends with the message: the timers stop first, so that nothing of the
        // splash runs while the message box waits for its OK.
        Timer2->stop();
        Timer1->stop();
    }
    if (!SingleInstanceRule()) {
        refused_ = true;
        return;
    }
    const double width = PixelsToTwips(frameGeometry().width());
    const double height = PixelsToTwips(frameGeometry().height());
    const double left = (ScreenWidth() - width) / 2;
    const double top = (ScreenHeight() - height) / 2;
    move(TwipsToPixels(left), TwipsToPixels(top));
    show();
    // The tables are full before the first tick and before the main window exists.
    LoadRuneTables();
}

void TimerForm::Timer2_Timer() {
    // The texts follow a fixed schedule: the work they name is done elsewhere.
    ++LoadStep;
    switch (LoadStep) {
    case 1:
        Label5->setText(QStringLiteral("Loading Settings"));
        // The faces the main window uses are looked up now, while the splash waits anyway,
        // so that the main window opens without that pause.
        PrepareFonts();
        break;
    case 2:
        Label5->setText(QStringLiteral("Loading Rune Names"));
        // So are the main window's pictures (made at the open timer, as always).
        if (openMainWindow_) RuneMain::PreparePictures();
        break;
    case 3:
        Label5->setText(QStringLiteral("Loading Rune Meanings"));
        break;
    case 4:
        Label5->setText(QStringLiteral("Loading Rune Interpretations"));
        break;
    case 5:
        Timer2->stop();
        break;
    default:
        break;
    }
}

void TimerForm::Timer1_Timer() {
    Timer1->stop();
    RuneMain* main = main_;
    if (!main && openMainWindow_) {
        // Start-up: the main window is made and loaded now, then shown in its loaded state.
        // The splash only closes after that, and nothing on it is drawn again: its picture
        // need not be in memory beside the main window's.
        Image1->forgetPicture();
        main = main_ = openMainWindow_();
        main->SetCommandLine(CommandLineFile());
        main->Form_Load();
        if (main->WindowState() == 2)
            main->showMaximized();
        else
            main->show();
    } else if (main && main->isVisible()) {
        // The version box: the main window is there already and comes to the front. One that
        // another window has hidden for a while (the about window) stays hidden.
        main->raise();
    }
    QCoreApplication::processEvents();
    close();
}

void TimerForm::Image1_Click() {
    if (main_ && main_->isVisible()) close();
}

void TimerForm::closeEvent(QCloseEvent* e) {
    // A close from outside (the window manager) does what a click on the picture does: the
    // version box goes at once, while the splash of a start stays until its open timer has
    // opened the main window; closed then, it would leave the program running with nothing
    // on screen. The program's own closes (the open timer, Exit) always go through.
    if (e->spontaneous() && !(main_ && main_->isVisible())) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

// ---------------------------------------------------------------------------------------
// One instance at a time

QString SecondInstanceMessage(const QString& commandLine) {
    QString text = QStringLiteral("Tessivar is already running.");
    if (!commandLine.isEmpty()) text += QStringLiteral("\r\nPlease load your Rune Spreads from the menu.");
    return text;
}

bool SingleInstanceRule() {
    if (!AnotherInstanceRunning()) return true;
    ShowMessage(nullptr, SecondInstanceMessage(CommandLineFile()));
    return false;
}

// ---------------------------------------------------------------------------------------
// The program

QString CommandLineFile() { return QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')); }

int RunProgram(QApplication& app) {
    if (qEnvironmentVariable("TESSIVAR_MESSAGES_TO_STDERR") == QLatin1String("1")) {
        // For runs without a user: each message box becomes a line on standard error.
        Seams().message = [](QWidget*, const QString& text) {
            std::fputs(text.toUtf8().constData(), stderr);
            std::fputc('\n', stderr);
            std::fflush(stderr);
        };
    }
    DecideSingleInstance();
    InstallFontSubstitutes();
    // The main window is made by the splash's open timer and lives until the program ends.
    std::unique_ptr<RuneMain> main;
    auto* splash = new TimerForm([&main] {
        main = std::make_unique<RuneMain>();
        return main.get();
    });
    splash->Form_Load();
    if (splash->Refused()) {
        delete splash;
        return 0;
    }
    return app.exec();
}

} // namespace tessivar
