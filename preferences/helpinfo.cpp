/*
 * Puts a frameless window up in place of the main one and animates it from two timers.
 * ShowAboutWindow finds the open window or builds one; the constructor lays out the controls, and
 * Form_Load then hides the main window through the host and starts the timers. Timer2_Timer draws
 * points into surface_, which paintEvent copies to the screen, while Timer1_Timer moves two
 * pictures that are child controls. Closing sets closed_ and stops both timers; the main window
 * comes back through Command1_Click or closeEvent, depending on how the close began.
 */
#include "preferences/helpinfo.h"

#include "casting/uiseams.h"
#include "casting/version.h"
#include "casting/windows.h"
#include "catalogue/cast.h"
#include "preferences/preferenceshost.h"
#include "preferences/weblinks.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace tessivar {

namespace {

QFont AboutFont(double points, bool bold, bool underline = false) {
    QFont f = SansSerifFont(bold, points);
    f.setUnderline(underline);
    return f;
}

} // namespace

HelpInfo::HelpInfo(PreferencesHost& host)
    : QWidget(host.DialogParent()), host_(host), random_(std::make_unique<ClockRandom>()) {
    setObjectName(QStringLiteral("HelpInfo"));
    // No title bar and no control box: only "OK" closes it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QString());
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window is hidden meanwhile; closing this one must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Qt erases nothing before paintEvent, so surface_ has to cover the whole window, as it does
    // below.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(AboutFont(8.25, true));
    setFixedSize(TwipsToPixels(6690), TwipsToPixels(7095));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Made after setFixedSize, since it takes its size from the window.
    surface_ = QImage(size(), QImage::Format_RGB32);
    surface_.fill(Qt::black);
    Windows::HelpInfo = this;

    // Created before the other controls, so it lies beneath them. Its top is at StarBandHeight,
    // which leaves the band above free for the stars.
    Image3 = new ImageControl(QStringLiteral("Image3"), this, false);
    Image3->setTwips(0, StarBandHeight, 6780, 5430);
    Image3->setPicture(QPixmap(QStringLiteral(":/pictures/about_background.png")));
    Image1 = new ImageControl(QStringLiteral("Image1"), this);
    Image1->setTwips(-1800, 30, 1890, 1890);
    Image1->setPicture(QPixmap(QStringLiteral(":/pictures/about_glide1.png")));
    Image2 = new ImageControl(QStringLiteral("Image2"), this);
    Image2->setTwips(-1200, 300, 1245, 1305);
    Image2->setPicture(QPixmap(QStringLiteral(":/pictures/about_glide2.png")));
    // Stays hidden until Image1 first reaches 2640 in Timer1_Timer.
    Image2->hide();

    auto label = [this](const char* name, const TwipsRect& r, const QString& text) {
        auto* l = new LabelControl(QLatin1String(name), this);
        l->setTwips(r);
        l->setText(text);
        l->setForeColor(LinkColor);
        return l;
    };
    Label1 = label("Label1", {105, 1920, 6465, 300},
                   QStringLiteral("Tessivar Version %1.%2").arg(VersionMajor).arg(VersionMinor));
    Label1->setFont(AboutFont(9.75, true));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2 = label("Label2", {90, 2250, 6495, 300}, QStringLiteral("Version"));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5 =
        label("Label5", {885, 4185, 4905, 420},
              QStringLiteral("For Support, Questions, or Comments about this program, Please visit the web "
                             "addresses below."));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label10 = label("Label10", {1530, 5520, 1575, 300}, QStringLiteral("Tessivar Web Page"));
    Label11 = label("Label11", {1530, 5910, 2325, 300}, QStringLiteral("Tessivar Web Support Page"));
    Label7 = label("Label7", {1530, 6690, 1785, 300}, HomePageAddress);
    for (LabelControl* link : {Label10, Label11, Label7}) {
        // The font is set before the resize below, because sizeHint depends on it.
        link->setFont(AboutFont(8.25, true, true));
        link->setCursor(Qt::PointingHandCursor);
        // A long address may run past the design width; the label grows to the right.
        link->resize(std::max(link->width(), link->sizeHint().width()), link->height());
        connect(link, &LabelControl::mouseMoved, this, [this, link] { Link_MouseMove(link); });
    }
    connect(Label7, &LabelControl::clicked, this, [this] { Link_Click(Label7, HomePageAddress); });
    connect(Label10, &LabelControl::clicked, this, [this] { Link_Click(Label10, ProductPageAddress); });
    connect(Label11, &LabelControl::clicked, this, [this] { Link_Click(Label11, SupportPageAddress); });
    connect(Image3, &ImageControl::mouseMoved, this, &HelpInfo::Image3_MouseMove);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(AboutFont(8.25, false));
    Command1->setGeometry(TwipsRect{5745, 6600, 855, 360}.toPixels());
    connect(Command1, &QPushButton::clicked, this, &HelpInfo::Command1_Click);

    // Both timers stand idle until Form_Load starts them.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, &HelpInfo::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, &HelpInfo::Timer2_Timer);
}

// Defined here, where RandomSource is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
HelpInfo::~HelpInfo() = default;

// Takes ownership and replaces the ClockRandom set by the constructor. The source must not be
// null, since Timer2_Timer calls it unchecked.
void HelpInfo::SetRandom(std::unique_ptr<RandomSource> random) { random_ = std::move(random); }

// Runs once per window: a second run would append the version numbers to Label2 again.
void HelpInfo::Form_Load() {
    host_.SetWindowShown(false);
    // Centres in pixels: a screen 1920 wide and a window 446 wide would give x = (1920 - 446) / 2
    // = 737.
    move(static_cast<int>((ScreenWidth() / TwipsPerPixel - width()) / 2),
         static_cast<int>((ScreenHeight() / TwipsPerPixel - height()) / 2));
    Label2->setText(Label2->text() + QLatin1Char(' ') +
                    QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    Timer1->start();
    Timer2->start();
}

// A close() from code is not spontaneous, so closeEvent leaves the main window hidden and it is
// shown here. host_ can still be used after close(), because WA_DeleteOnClose defers the deletion
// to the event loop.
void HelpInfo::Command1_Click() {
    close();
    host_.SetWindowShown(true);
}

void HelpInfo::closeEvent(QCloseEvent* e) {
    // Tells a Timer1_Timer still inside processEvents that it must not go on.
    closed_ = true;
    Timer1->stop();
    Timer2->stop();
    e->accept();
    // A close from the window manager (Alt+F4) is "OK": the main window comes back, rather
    // than a program left running with nothing on screen. The main window's own close and
    // Exit close this window without bringing it back.
    if (e->spontaneous()) host_.SetWindowShown(true);
}

// One tick draws one point. After 2000 points the next tick only wipes the band and draws nothing.
void HelpInfo::Timer2_Timer() {
    if (StarCount == StarsPerRound) {
        surface_.fill(Qt::black);
        StarCount = 0;
        update();
        return;
    }
    const double width = PixelsToTwips(frameGeometry().width());
    // Five separate statements fix the order of the draws (x, y, red, green, blue); as function
    // arguments they could be evaluated in any order, and a given sequence would no longer yield
    // the same points.
    const double r1 = random_->Next();
    const double r2 = random_->Next();
    const double r3 = random_->Next();
    const double r4 = random_->Next();
    const double r5 = random_->Next();
    const int x = static_cast<int>(std::floor(r1 * width)) + 1;
    // A draw of 0.5 gives floor(945) + 1 = 946.
    const int y = static_cast<int>(std::floor(r2 * StarBandHeight)) + 1;
    const QColor colour(static_cast<int>(std::floor(r3 * 255)) + 1,
                        static_cast<int>(std::floor(r4 * 255)) + 1,
                        static_cast<int>(std::floor(r5 * 255)) + 1);
    LastStar = QPoint(x, y);
    LastStarColor = colour;
    const QPoint pixel(x / TwipsPerPixel, y / TwipsPerPixel);
    // The + 1 above can carry a point just past the last pixel. It is then not drawn, but still
    // counts towards the round.
    if (surface_.rect().contains(pixel)) {
        surface_.setPixelColor(pixel, colour);
        update(QRect(pixel, QSize(1, 1)));
    }
    ++StarCount;
}

void HelpInfo::Timer1_Timer() {
    // Pending events first: a star, a hover or the OK button may run now.
    const QPointer<HelpInfo> self(this);
    QCoreApplication::processEvents();
    // The handled events may have closed the window: self is null if it is already destroyed,
    // closed_ is true if it still awaits deletion.
    if (!self || closed_) return;
    Image1->setTwipsLeft(Image1->twips().left + 30);
    // Both tests are for equality, so start and step must meet them exactly: from -1800 in steps
    // of 30, tick 148 lands on 2640 and tick 280 on 6600. Changing one number alone could stop the
    // cycle.
    if (Image1->twips().left == 2640) {
        Image2->setTwipsLeft(-1400);
        Image2->show();
    }
    Image2->setTwipsLeft(Image2->twips().left + 30);
    if (Image1->twips().left == 6600) Image1->setTwipsLeft(-1800);
}

// The picture surrounds the links, so the pointer leaving a link for it puts out the hover colour.
void HelpInfo::Image3_MouseMove() {
    for (LabelControl* link : {Label7, Label10, Label11}) link->setForeColor(LinkColor);
}

// Recolours all three, so that a move straight from one link to another also resets the first.
void HelpInfo::Link_MouseMove(LabelControl* hovered) {
    for (LabelControl* link : {Label7, Label10, Label11})
        link->setForeColor(link == hovered ? LinkHoverColor : LinkColor);
}

void HelpInfo::Link_Click(LabelControl* link, const QString& address) {
    link->setForeColor(LinkColor);
    switch (OpenWebLink(address)) {
    case WebLinkResult::NoBrowser:
        ShowMessage(this, QStringLiteral("Could not find a browser"));
        break;
    case WebLinkResult::NotOpened:
        ShowMessage(this, QStringLiteral("Web Page not Opened"));
        break;
    case WebLinkResult::Opened:
        break;
    }
}

void HelpInfo::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    // Source and target are the same rectangle, as surface_ and window share their coordinates.
    painter.drawImage(e->rect(), surface_, e->rect());
}

void ShowAboutWindow(PreferencesHost& host) {
    auto* about = qobject_cast<HelpInfo*>(Windows::HelpInfo.data());
    if (!about) {
        about = new HelpInfo(host);
        about->Form_Load();
    }
    about->show();
    about->raise();
    about->activateWindow();
}

} // namespace tessivar
