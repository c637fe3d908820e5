/*
 * Switches one set of child controls between a rune's reading, a position's explanation and a text
 * box by showing and hiding them. What is on show is read back from the children's own hidden
 * flags, so a show or hide here is also a change of state that the window's hover handlers act on.
 * Text boxes are kept by name and outlive a change of mode. Hiding the panel leaves their flags
 * alone, so callers clear them separately with HideHelpTexts.
 */
#include "casting/readingpanel.h"

#include "casting/spreadpositions.h"
#include "catalogue/resourcepictures.h"
#include "catalogue/runetables.h"
#include "catalogue/shared.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <initializer_list>
#include <optional>

namespace tessivar {

namespace {

// A resource that cannot be opened gives an empty text, which TextBox still takes as a help text:
// the box is made, only blank.
QString HelpTextOf(const HelpText& help) {
    QFile f(QStringLiteral(":/help/%1.txt").arg(help.file));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return ToStoredText(QString::fromUtf8(f.readAll()));
}

} // namespace

ReadingPanel::ReadingPanel(QWidget* parent, const TwipsRect& place) : QWidget(parent), TwipsPlaced(this) {
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The panel has no pointer handlers, and what reaches its uncovered edge is not the
    // window's either.
    setMouseTracking(true);
    setTwips(place);
    // The explicit hide keeps the panel down when its parent is shown; the children are hidden one
    // by one for the same reason.
    hide();
    imgReadBak_ = new ImageControl(QStringLiteral("imgReadBak"), this, false);
    imgReadBak_->setTwips(0, 0, 4200, 5700);
    imgReadBak_->setPicture(TakePreparedPicture(QString::fromLatin1(ReadingPanelPicture)));
    imgReadBak_->hide();
    imgIntrp_ = new ImageControl(QStringLiteral("imgIntrp"), this);
    imgIntrp_->setTwips(120, 120, 800, 1050);
    imgIntrp_->hide();
    lblRuneName_ = new LabelControl(QStringLiteral("lblRuneName"), this);
    lblRuneName_->setTwips(375, 180, 3435, 495);
    lblRuneName_->setFont(NamedFont(QStringLiteral("Times New Roman"), 18, true, true));
    lblRuneName_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblRuneName_->hide();
    lblMeaning_ = new LabelControl(QStringLiteral("lblMeaning"), this);
    lblMeaning_->setTwips(720, 860, 2775, 375);
    lblMeaning_->setFont(NamedFont(QStringLiteral("Times New Roman"), 12, true));
    lblMeaning_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMeaning_->hide();
    lblInterp_ = new LabelControl(QStringLiteral("lblInterp"), this);
    lblInterp_->setTwips(200, 1500, 3855, 4110);
    lblInterp_->setFont(NamedFont(QStringLiteral("System"), 9.75, true));
    lblInterp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInterp_->setWordWrap(true);
    lblInterp_->hide();
    for (auto* l : {lblRuneName_, lblMeaning_, lblInterp_}) l->setForeColor(Colors::Black);
    // The text boxes of the panel (the help texts, the loaded description) are made when
    // first asked for.
    connect(lblInterp_, &LabelControl::mouseMoved, this, &ReadingPanel::interpretationHovered);
    connect(imgIntrp_, &ImageControl::mouseMoved, this, &ReadingPanel::pictureHovered);
    connect(imgReadBak_, &ImageControl::mouseMoved, this, &ReadingPanel::pictureHovered);
    // Pictures at the back, then the labels, then the text boxes above them.
    imgReadBak_->lower();
}

// Accepting the event stops it from passing to the surface beneath, whose move handler would set
// hoverLock back to 0 and so release a pinned explanation.
void ReadingPanel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void ReadingPanel::mousePressEvent(QMouseEvent* e) { e->accept(); }
void ReadingPanel::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

void ReadingPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent promises that every pixel is painted here, so the whole rectangle must
    // be filled.
    painter.fillRect(rect(), Qt::black);
}

TextBoxControl* ReadingPanel::TextBox(const QString& name) {
    if (TextBoxControl* box = textBoxes_.value(name)) return box;
    std::optional<QString> help;
    for (const HelpText& q : QuickInstructions())
        if (q.textBox == name) help = HelpTextOf(q);
    const bool description = name == DescriptionBoxName;
    // An unknown name leaves before anything is made, so the hash holds real boxes only.
    if (!help && !description) return nullptr;
    auto* box = new TextBoxControl(name, this, true);
    // Made after the labels, the box stands above them and covers them: it ends at 105 + 5505 =
    // 5610 twips, just where lblInterp_ does (1500 + 4110).
    box->setTwips(120, 105, 3990, 5505);
    box->hide();
    // The help texts are in the window's own face, the loaded description in its bold.
    box->setFont(SansSerifFont(description));
    if (help) box->setText(*help);
    textBoxes_.insert(name, box);
    return box;
}

void ReadingPanel::HideReadingPanel() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{this, imgReadBak_, imgIntrp_, lblRuneName_, lblMeaning_, lblInterp_})
        w->hide();
}

void ReadingPanel::ShowReadingPanel() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{imgIntrp_, imgReadBak_, lblInterp_, lblRuneName_, lblMeaning_, this})
        w->show();
}

void ReadingPanel::ShowPositionPanel() {
    ShowReadingPanel();
    // With the keyword hidden, RuneReadingShown() is false, and the window's hover handlers then
    // leave the explanation up.
    lblMeaning_->hide();
    imgIntrp_->hide();
    show();
}

void ReadingPanel::HideHelpTexts() {
    for (auto* box : std::as_const(textBoxes_)) box->hide();
}

void ReadingPanel::ShowReadingOf(int state, ImageControl* image) {
    if (IsRuneState(state)) {
        lblRuneName_->setText(RuneNames[state]);
        lblMeaning_->setText(RuneKeywords[state]);
        lblInterp_->setText(RuneInterpretations[state]);
    }
    image->show();
    // The picture is copied from the position's image, even for a value that is no rune;
    // RefreshSpreadPictures later finds the position by comparing the two.
    imgIntrp_->setPicture(image->picture());
    ShowReadingPanel();
}

// Changes contents only; what is shown or hidden stays as it was.
void ReadingPanel::SetRune(int state) {
    if (!IsRuneState(state)) return;
    lblRuneName_->setText(RuneNames[state]);
    lblMeaning_->setText(RuneKeywords[state]);
    imgIntrp_->setPicture(Image1[state]);
    lblInterp_->setText(RuneInterpretations[state]);
}

void ReadingPanel::ShowExplanation(const QString& title, const QString& text) {
    // The title borrows the rune name's label, so RuneName() returns it from now on, while
    // Keyword() still gives the last rune's.
    lblRuneName_->setText(title);
    ShowPositionPanel();
    lblInterp_->setText(text);
}

void ReadingPanel::ShowHelpText(const QString& name) {
    show();
    if (!Shown(imgReadBak_)) imgReadBak_->show();
    // The name must be one that TextBox knows, as the result is used directly. Other open boxes
    // stay open unless the caller hides them first.
    TextBoxControl* box = TextBox(name);
    box->show();
    // The box is reused, so it may still be scrolled to where it was last left.
    box->moveCursor(QTextCursor::Start);
    box->ensureCursorVisible();
    imgIntrp_->hide();
}

void ReadingPanel::SetDescription(const QString& text) { DescriptionBox()->setText(text); }

void ReadingPanel::OpenDescription() {
    show();
    imgReadBak_->show();
    DescriptionBox()->show();
}

void ReadingPanel::ShowDescription() {
    imgReadBak_->show();
    DescriptionBox()->show();
    show();
    imgIntrp_->hide();
}

void ReadingPanel::HideDescription() {
    // Asking first avoids making the box merely to hide it.
    if (DescriptionShown()) DescriptionBox()->hide();
}

// A box not yet made is looked up as nullptr, which Shown takes as not shown. The flag is the
// box's own, so this can be true while the panel itself is hidden.
bool ReadingPanel::DescriptionShown() const { return Shown(textBoxes_.value(DescriptionBoxName)); }

bool ReadingPanel::TextShown() const {
    for (const auto* box : std::as_const(textBoxes_))
        if (Shown(box)) return true;
    return false;
}

} // namespace tessivar
