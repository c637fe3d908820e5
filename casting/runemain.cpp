#include "casting/runemain.h"

#include "casting/positionitems.h"
#include "casting/uiseams.h"
#include "casting/windows.h"
#include "catalogue/cast.h"
#include "catalogue/picturestyles.h"
#include "catalogue/resourcepictures.h"
#include "catalogue/shared.h"
#include "preferences/settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QThread>
#include <QTimer>

namespace tessivar {

// ---------------------------------------------------------------------------------------
// Controls of the window

CastButton::CastButton(RuneMain* owner, QWidget* parent) : QPushButton(parent), owner_(owner) {
    setObjectName(QStringLiteral("Command1"));
    setText(QStringLiteral("Cast Runes"));
    // Moves over the button are its own, not the window's beneath it.
    setMouseTracking(true);
}

void CastButton::keyPressEvent(QKeyEvent* e) {
    QPushButton::keyPressEvent(e);
    pressed_.press(e);
}

void CastButton::keyReleaseEvent(QKeyEvent* e) {
    QPushButton::keyReleaseEvent(e);
    if (!pressed_.release(e)) return;
    const int code = VirtualKeyCode(e);
    if (code != 0) owner_->Command1_KeyUp(code);
}

void CastButton::focusOutEvent(QFocusEvent* e) {
    // Keys held while the focus goes elsewhere are released there.
    pressed_.clear();
    QPushButton::focusOutEvent(e);
}

// The button answers only its own clicks; moves and other buttons stop here.
void CastButton::mouseMoveEvent(QMouseEvent* e) {
    QPushButton::mouseMoveEvent(e);
    // Accepting has to follow the base call, because QPushButton may mark the event as ignored. An
    // ignored mouse event travels on to the parent surface, where a move would release the pin.
    e->accept();
}

void CastButton::mousePressEvent(QMouseEvent* e) {
    QPushButton::mousePressEvent(e);
    e->accept();
}

void CastButton::mouseReleaseEvent(QMouseEvent* e) {
    QPushButton::mouseReleaseEvent(e);
    e->accept();
}

MainSurface::MainSurface(RuneMain* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("MainSurface"));
    setMouseTracking(true);
    // Qt does not erase the background of an opaque widget, so paintEvent must cover the whole
    // rectangle itself. That is why it fills with black before tiling: if the background picture
    // is missing, TileBackground draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MainSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    owner_->Form_Paint(painter, rect());
}

void MainSurface::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    owner_->Form_MouseMove();
}

void MainSurface::mousePressEvent(QMouseEvent* e) { e->accept(); }

void MainSurface::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    owner_->Form_MouseUp(ButtonNumber(e->button()));
}

// A null action counts as not shown. The test reads the action's own visible flag, not whether the
// menu holding it is open.
bool RuneMain::Shown(const QAction* a) { return a && a->isVisible(); }

QString WindowTitleFor(const QString& caption) {
    // A caption of exactly TitleLimit characters is kept whole. One character more gives the first
    // TitleLimit characters and an ellipsis, so a title can reach TitleLimit + 1.
    if (caption.size() <= TitleLimit) return caption;
    return caption.left(TitleLimit) + QChar(0x2026);
}

void RuneMain::SetCaption(const QString& caption) {
    // The state keeps the full caption and only the title bar gets the shortened one. Look spreads
    // up by the stored caption, since a cut title would no longer match a spread name.
    state_.caption = caption;
    setWindowTitle(WindowTitleFor(caption));
}

// ---------------------------------------------------------------------------------------
// Construction

void RuneMain::PreparePictures() {
    PreparePicture(QString::fromLatin1(SkyPicture));
    PreparePicture(QString::fromLatin1(ReadingPanelPicture));
    PrepareStyle(SettingsStore::ReadStyleIndex());
}

RuneMain::RuneMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("RuneMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    SetCaption(SpreadNames::Initial);
    setWindowIcon(ProgramIcon());
    surface_ = new MainSurface(this, this);
    // The window's own face, for every control that names none ("Cast Runes" among them).
    surface_->setFont(SansSerifFont());
    setCentralWidget(surface_);
    Image2 = TakePreparedPicture(QString::fromLatin1(SkyPicture));
    menus_ = std::make_unique<MainMenus>(*this);
    menus_->Bind(*this);
    BuildControls();
    fade_ = std::make_unique<AnswerFade>(this, lblYesNo, Command1);
    connect(fade_->Timer(), &QTimer::timeout, this, &RuneMain::TimerYesNo_Timer);
    // The initial outer size, before the load applies the stored one.
    resize(TwipsToPixels(InitialWindowWidth), TwipsToPixels(InitialWindowHeight));
}

void RuneMain::BuildControls() {
    places_ = DesignPlaces();
    const QFont labelFont = SansSerifFont(true);

    Command1 = new CastButton(this, surface_);
    Command1->place.setTwips(120, 5895, 1020, 360);
    Command1->setDefault(false);
    Command1->setAutoDefault(false);
    // A night-blue button with a thin gold edge, so that it sits on the starry sky.
    Command1->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1b2350; color: #f3e2a6; border: 1px solid #b89a50; border-radius: 4px; }"
        "QPushButton:hover { background: #26306a; }"
        "QPushButton:pressed { background: #121838; }"
        "QPushButton:focus { border: 1px solid #f3e2a6; }"
        "QPushButton:disabled { color: #7d7a6a; border-color: #5a5440; }"));
    connect(Command1, &QPushButton::clicked, this, &RuneMain::Command1_Click);

    auto addImage = [this](const QString& name) {
        auto* img = new ImageControl(name, surface_);
        img->setTwips(places_.value(name));
        img->hide();
        images_.insert(name, img);
        connect(img, &ImageControl::mouseMoved, this, [this, name] { PositionImage_MouseMove(name); });
        connect(img, &ImageControl::mouseReleased, this,
                [this, name](int button, QPointF) { PositionImage_MouseUp(name, button); });
        return img;
    };
    auto addLabel = [this, &labelFont](const QString& name, const QString& caption, bool centred) {
        auto* lbl = new LabelControl(name, surface_);
        lbl->setTwips(places_.value(name));
        lbl->setText(caption);
        lbl->setFont(labelFont);
        lbl->setWordWrap(true);
        lbl->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        lbl->setHaloOverDark(true);
        lbl->hide();
        labels_.insert(name, lbl);
        connect(lbl, &LabelControl::mouseMoved, this, &RuneMain::ReleasePin);
        return lbl;
    };

    imgRune1 = addImage(QStringLiteral("imgRune1"));
    for (const auto& spread : SpreadPositions()) {
        for (const auto& p : spread.positions) {
            if (!images_.contains(p.image)) addImage(p.image);
            if (!p.label.isEmpty())
                addLabel(p.label, p.caption, spread.labelsCentred)->setForeColor(spread.base);
        }
    }

    lblYesNo = new LabelControl(QStringLiteral("lblYesNo"), surface_);
    lblYesNo->setTwips(places_.value(QStringLiteral("lblYesNo")));
    lblYesNo->setFont(NamedFont(QStringLiteral("Times New Roman"), 24, true, true));
    lblYesNo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblYesNo->setHaloOverDark(true);
    lblYesNo->hide();
    labels_.insert(QStringLiteral("lblYesNo"), lblYesNo);
    connect(lblYesNo, &LabelControl::mouseMoved, this, &RuneMain::ReleasePin);

    // The reading panel and its children.
    panel_ = new ReadingPanel(surface_, places_.value(QStringLiteral("Picture1")));
    connect(panel_, &ReadingPanel::interpretationHovered, this, &RuneMain::lblInterp_MouseMove);
    connect(panel_, &ReadingPanel::pictureHovered, this, &RuneMain::imgIntrp_MouseMove);
}

// ---------------------------------------------------------------------------------------
// The window's size, place and life

double RuneMain::Width() const { return place_.Width(); }
double RuneMain::Height() const { return place_.Height(); }
double RuneMain::Left() const { return place_.Left(); }
double RuneMain::Top() const { return place_.Top(); }
void RuneMain::SetPlace(double left, double top, double width, double height) {
    place_.SetPlace(left, top, width, height);
}
int RuneMain::WindowState() const { return place_.WindowState(); }

RuneMain::~RuneMain() {
    // The watch of the window's place goes first: the window's own events at its end are
    // no longer a main window's.
    place_.EndWatch();
}

// The namespace must be spelled out: inside the class the plain name means this member, which
// would call itself without end.
double RuneMain::ScreenWidth() { return tessivar::ScreenWidth(); }
double RuneMain::ScreenHeight() { return tessivar::ScreenHeight(); }

QString RuneMain::ProgramFolder() { return tessivar::ProgramFolder(); }

void RuneMain::Form_Load() {
    defaultSpread_ = SettingsStore::Read(SettingsStore::KeyDefaultSpread, SpreadNames::Odin);
    defaultSaveDirectory_ = SettingsStore::Read(SettingsStore::KeyDefaultSaveDirectory, ProgramFolder());
    const MainWindowPlace::Stored stored = MainWindowPlace::ReadStored();
    // With the platform window made now, a frame the platform knows before showing counts
    // in the outer size and the minimum.
    create();
    place_.Apply(stored);
    SetCaption(defaultSpread_);
    SetPositionsMenu();
    StyleIndex = SettingsStore::ReadStyleIndex();
    LoadPictureStyle();
    if (!commandLine_.isEmpty()) OpenCommandLineFile(commandLine_);
}

void RuneMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void RuneMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // A change of window state is laid out here as well, so the layout does not depend on a resize
    // event coming with it.
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

void RuneMain::Form_Resize() {
    // Minimized: no hiding, no layout, no tiling. A resize made below comes back here while
    // this pass runs; this pass then goes on for the corrected size.
    if (WindowState() == 1 || inResize_) return;
    inResize_ = true;
    // The spread's controls move where they stand, and every position is shown at the end:
    // the same as hiding them before the layout and showing them after, which draws nothing
    // in between, but a control shown again makes the toolkit ask the X server where the
    // pointer is, each time.
    if (WindowState() == 0) {
        // The frame may be known only now; the toolkit's minimum follows it.
        const QSize least = place_.FollowMinimumSize();
        // A normal window is never smaller than the minimum; only the axis that was too small
        // springs back.
        const bool narrow = Width() < MinimumWindowWidth, low = Height() < MinimumWindowHeight;
        if (narrow || low) resize(narrow ? least.width() : width(), low ? least.height() : height());
    }
    const int W = static_cast<int>(Width());
    const int H = static_cast<int>(Height());
    Command1->place.setTwips(360, H - 360 - 1080, 1020, 360);
    LayoutSpreads(std::max(W, int(MinimumWindowWidth)), std::max(H, int(MinimumWindowHeight)), places_);
    ApplyLayout();
    surface_->update();
    ShowSpreadControls();
    inResize_ = false;
}

void RuneMain::ApplyLayout() {
    for (auto it = places_.cbegin(); it != places_.cend(); ++it) {
        if (it.key() == QLatin1String("Picture1")) {
            panel_->setTwips(it.value());
        } else if (ImageControl* img = images_.value(it.key())) {
            img->setTwips(it.value());
        } else if (LabelControl* lbl = labels_.value(it.key())) {
            lbl->setTwips(it.value());
        }
    }
}

void RuneMain::Form_Paint(QPainter& painter, const QRect& surface) {
    // The opaque sky covers the whole window; black shows only where there is none.
    if (Image2.isNull() || Image2.hasAlphaChannel()) painter.fillRect(surface, Qt::black);
    TileBackground(painter);
}

void RuneMain::TileBackground(QPainter& painter) {
    TileWidth = static_cast<std::int16_t>(PixelsToTwips(Image2.width()));
    TileHeight = static_cast<std::int16_t>(PixelsToTwips(Image2.height()));
    if (Image2.isNull() || TileWidth <= 0 || TileHeight <= 0) return;
    // Rows from the top, each from the left, out to the window's outer size.
    for (double y = 0; y < Height(); y += TileHeight)
        for (double x = 0; x < Width(); x += TileWidth)
            DrawInBands(painter, QPoint(TwipsToPixels(x), TwipsToPixels(y)), Image2);
}

void RuneMain::ShowSpreadControls() {
    if (state_.shown != 1) return;
    const SpreadDefinition* s = SpreadOf(Caption());
    if (!s) return;
    for (const auto& p : s->positions) {
        images_.value(p.image)->show();
        if (auto* l = labels_.value(p.label)) l->show();
    }
}

void RuneMain::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

void RuneMain::Form_Unload() {
    if (unloading_) return;
    unloading_ = true;
    for (QWidget* w : {Windows::HelpInfo.data(), Windows::Information.data(), Windows::TimerForm.data(),
                       Windows::RuneDescript.data(), Windows::Settings.data()})
        if (w) w->close();
    place_.StoreAtClose();
    // The program ends at once; windows still open end with it. exit() rather than quit():
    // quit() first asks every other window to close, runs their handlers and gives up when
    // one declines. Outside a running event loop (a test calling this) there is nothing to end.
    fade_->StopTicking();
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void RuneMain::mnuExit_Click() {
    // The rest goes through close(), whose closeEvent runs Form_Unload, so leaving by the menu
    // stores the same settings as closing the window.
    for (QWidget* w : {Windows::HelpInfo.data(), Windows::TimerForm.data()})
        if (w) w->close();
    close();
}

// ---------------------------------------------------------------------------------------
// Spreads

void RuneMain::ChooseSpread(const QString& spread) {
    menus_->SetDetailsItems(false);
    SetCaption(spread);
    SetPositionsMenu();
    ClearSpreadDisplay();
    ClearSpreadRunes(state_.runes);
}

void RuneMain::mnuSpread_Click() {
    menus_->SetClipboardItems(state_.shown == 1);
    state_.hoverLock = 10;
}

void RuneMain::SetPositionsMenu() {
    lblYesNo->hide();
    const SpreadDefinition* spread = DisplayedSpread(Caption());
    // A caption that names no spread leaves both menus as they are.
    if (spread) menus_->ShowPositionsOf(*spread);
}

void RuneMain::ClearSpreadDisplay() {
    // An answer still fading in belongs to the spread that goes now: it would come back on
    // the next spread in the colour of whatever rune position 0 then holds.
    StopAnswerFade();
    lblYesNo->hide();
    imgRune1->hide();
    HideReadingPanel();
    for (auto it = images_.cbegin(); it != images_.cend(); ++it) it.value()->hide();
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it) it.value()->hide();
    HideHelpTexts();
    state_.shown = 0;
    Image1.releaseUnshown();
}

void RuneMain::ResetPositionLabels() {
    // Each position of a spread listed in LabelledSpreads() must have a label control, as the
    // lookup result is used directly. Besides the colours this also hides the text boxes, so show
    // a box only after calling it.
    for (const auto* s : LabelledSpreads())
        for (const auto& p : s->positions) labels_.value(p.label)->setForeColor(s->base);
    HideHelpTexts();
}

void RuneMain::LabelHighlight(const SpreadDefinition& spread, int position) {
    for (int i = 0; i < static_cast<int>(spread.positions.size()); ++i)
        labels_.value(spread.positions[i].label)
            ->setForeColor(i == position ? spread.highlight : spread.base);
}

// ---------------------------------------------------------------------------------------
// Reading panel

void RuneMain::HideReadingPanel() { panel_->HideReadingPanel(); }
void RuneMain::HideHelpTexts() { panel_->HideHelpTexts(); }

void RuneMain::ShowPositionReading(Reader reader) {
    const ReaderInfo& info = ReaderOf(reader);
    panel_->ShowReadingOf(state_.runes[info.position], images_.value(info.image));
}

// ---------------------------------------------------------------------------------------
// Cast and display

void RuneMain::SetPositionPicture(ImageControl* image, int state) {
    // Image1 is indexed by rune state, so a value outside that range must not reach it; the image
    // then keeps its old picture.
    if (IsRuneState(state)) image->setPicture(Image1[state]);
}

void RuneMain::Command1_Click() {
    menus_->SetDetailsItems(false);
    state_.savedDescription.clear();
    ShuffleRunes(state_.runes);
    DisplaySpread();
    ResetPositionLabels();
    state_.shown = 1;
    state_.hoverLock = 0;
}

void RuneMain::DisplaySpread() {
    HideReadingPanel();
    if (const SpreadDefinition* spread = DisplayedSpread(Caption())) {
        for (int p = 0; p < spread->positionCount(); ++p) {
            ImageControl* image = images_.value(spread->positions[p].image);
            SetPositionPicture(image, state_.runes[p]);
            image->show();
            if (auto* label = labels_.value(spread->positions[p].label)) label->show();
        }
        if (spread->answersYesOrNo) fade_->Begin(state_.runes[0]);
    }
    if (menus_->DetailsItemShown()) panel_->OpenDescription();
    // The pictures of the spread shown before, which nothing shows now, go.
    Image1.releaseUnshown();
}

void RuneMain::StopAnswerFade() { fade_->Stop(); }

void RuneMain::TimerYesNo_Timer() { fade_->Tick(state_.runes[0], isVisible() && !unloading_); }

// ---------------------------------------------------------------------------------------
// Pointer

void RuneMain::PositionImage_MouseMove(const QString& image) {
    if (state_.hoverLock == 10) return;
    HideHelpTexts();
    const ReaderInfo* reader = ReaderOfImage(image);
    if (!reader) return;
    ShowPositionReading(reader->reader);
    if (reader->reader == Reader::Rune1) {
        HideHelpTexts();
        return;
    }
    // An image that two spreads share marks the labels of the one the caption names.
    if (const SpreadDefinition* spread = SpreadOfImage(image, Caption()))
        LabelHighlight(*spread, reader->position);
}

void RuneMain::ReleasePin() { state_.hoverLock = 0; }

void RuneMain::Form_MouseMove() { ReleasePin(); }

void RuneMain::lblInterp_MouseMove() {
    if (state_.hoverLock != 10 && panel_->RuneReadingShown()) HideReadingPanel();
}

void RuneMain::imgIntrp_MouseMove() {
    if (state_.hoverLock == 10 || !panel_->RuneReadingShown() || panel_->TextShown()) return;
    HideReadingPanel();
    HideHelpTexts();
}

// ---------------------------------------------------------------------------------------
// Positions menu and Quick Instructions

void RuneMain::PositionItem_Click(const QString& item) {
    const PositionItem* p = PositionItemNamed(item);
    if (!p) return;
    state_.hoverLock = 10;
    ResetPositionLabels();
    for (const auto& [label, colour] : PositionItemHighlights(p->item))
        labels_.value(label)->setForeColor(colour);
    panel_->ShowExplanation(p->title, ToDisplayText(p->explanation));
}

void RuneMain::QuickInstruction_Click(const QString& item) {
    QString textBox;
    for (const HelpText& q : QuickInstructions())
        if (q.item == item) textBox = q.textBox;
    if (textBox.isEmpty()) return;
    state_.hoverLock = 10;
    ResetPositionLabels();
    HideHelpTexts();
    panel_->ShowHelpText(textBox);
}

// ---------------------------------------------------------------------------------------
// Snapshot and style refresh

void RuneMain::BackupSpread() {
    state_.setAside();
    menus_->SetSpreadMenuEnabled(false);
}

void RuneMain::RestoreSpread() {
    Command1->setEnabled(true);
    menus_->SetSpreadMenuEnabled(true);
    if (const SpreadDefinition* spread = DisplayedSpread(Caption())) {
        if (!spread->singleRune()) imgRune1->hide();
        for (int p = 0; p < spread->restoredElements; ++p) state_.runes[p] = state_.saved[p];
        // Only imgRune1 takes its picture again: the other position images still hold the
        // pictures of the snapshot's runes.
        if (spread->singleRune()) SetPositionPicture(imgRune1, state_.runes[0]);
        for (int p : spread->redrawOrder) ShowPositionReading(spread->positions[p].reader);
        for (const auto& p : spread->positions)
            if (auto* label = labels_.value(p.label)) label->show();
        if (spread->answersYesOrNo) fade_->Again(state_.runes[0], state_.shown == 1);
    }
    HideReadingPanel();
    if (state_.shown == 0) ClearSpreadDisplay();
}

void RuneMain::RefreshSpreadPictures() {
    const SpreadDefinition* spread = SpreadOf(Caption());
    if (!spread) return;
    if (spread->singleRune()) {
        SetPositionPicture(imgRune1, state_.runes[0]);
        if (panel_->PictureShown()) panel_->SetPicture(imgRune1->picture());
        return;
    }
    int noted = 0;
    for (int k = 0; k < static_cast<int>(spread->positions.size()); ++k)
        if (SamePicture(panel_->Picture(), images_.value(spread->positions[k].image)->picture())) noted = k;
    for (int k = 0; k < static_cast<int>(spread->positions.size()); ++k)
        SetPositionPicture(images_.value(spread->positions[k].image), state_.runes[k]);
    if (IsRuneState(state_.runes[noted])) panel_->SetPicture(Image1[state_.runes[noted]]);
}

// The menu is opened through the function held in Seams(), so replacing that function changes how
// popups open without touching the callers.
void RuneMain::OpenPopup(QMenu* menu, const QPoint& globalPos) { Seams().popup(menu, globalPos); }

} // namespace tessivar
