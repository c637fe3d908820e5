#include "casting/controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessivar {

int ButtonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int VirtualKeyCode(const QKeyEvent* e) {
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? 96 : 48) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
    // The "/" key, also when Shift makes it "?".
    if (key == Qt::Key_Slash || key == Qt::Key_Question) return keypad ? 111 : 191;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
    if (key == Qt::Key_Space) return 32;
    // Digits typed with Shift on the main row arrive as their symbols.
    static const QString shifted = QStringLiteral(")!@#$%^&*(");
    const QString text = e->text();
    if (text.size() == 1) {
        const int i = shifted.indexOf(text[0]);
        if (i >= 0) return 48 + i;
    }
    return 0;
}

namespace {
int HeldButtons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
QPointF ToTwips(const QPointF& p) { return p * TwipsPerPixel; }
// Images and labels report the pointer alike: every move, every release, and a click
// when the left button goes down and up over the control.
template <class Control> void ReportMove(Control* c, QMouseEvent* e) {
    e->accept();
    emit c->mouseMoved(HeldButtons(e->buttons()), ToTwips(e->position()));
}

template <class Control> void ReportRelease(Control* c, QMouseEvent* e, bool& pressed) {
    e->accept();
    const bool wasPressed = pressed;
    pressed = false;
    emit c->mouseReleased(ButtonNumber(e->button()), ToTwips(e->position()));
    if (wasPressed && e->button() == Qt::LeftButton && c->rect().contains(e->position().toPoint()))
        emit c->clicked();
}
} // namespace

void TwipsPlaced::setTwips(const TwipsRect& r) {
    if (r == twips_ && self_->geometry() == r.toPixels()) return;
    twips_ = r;
    self_->setGeometry(r.toPixels());
}

ImageControl::ImageControl(const QString& name, QWidget* parent, bool stretch)
    : QWidget(parent), TwipsPlaced(this), stretch_(stretch) {
    setObjectName(name);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageControl::setPicture(const QPixmap& p) {
    if (picture_.cacheKey() == p.cacheKey() && !p.isNull()) return;
    picture_ = p;
    scaled_ = QPixmap();
    update();
}

void ImageControl::forgetPicture() {
    picture_ = QPixmap();
    scaled_ = QPixmap();
}

void DrawInBands(QPainter& painter, QPoint at, const QPixmap& picture) {
    constexpr int Band = 64;
    const int rows = picture.height();
    for (int top = 0; top < rows; top += Band)
        painter.drawPixmap(at + QPoint(0, top), picture,
                           QRect(0, top, picture.width(), std::min(Band, rows - top)));
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    if (!stretch_ || picture_.size() == size()) {
        DrawInBands(painter, QPoint(0, 0), picture_);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (ratio != 1.0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_);
        return;
    }
    if (scaled_.size() != size()) {
        // The same smooth scaling as drawing it stretched, done into a clear picture once.
        QImage scaled(size(), QImage::Format_ARGB32_Premultiplied);
        scaled.fill(Qt::transparent);
        QPainter into(&scaled);
        into.setRenderHint(QPainter::SmoothPixmapTransform);
        into.drawPixmap(scaled.rect(), picture_);
        into.end();
        scaled_ = QPixmap::fromImage(std::move(scaled), Qt::NoFormatConversion);
    }
    DrawInBands(painter, QPoint(0, 0), scaled_);
}

void ImageControl::hideEvent(QHideEvent* e) {
    // A hidden control keeps its picture (shared with the style) but not the scaled copy.
    scaled_ = QPixmap();
    QWidget::hideEvent(e);
}

void ImageControl::mouseMoveEvent(QMouseEvent* e) { ReportMove(this, e); }

void ImageControl::mousePressEvent(QMouseEvent* e) {
    e->accept();
    pressed_ = true;
}

void ImageControl::mouseReleaseEvent(QMouseEvent* e) { ReportRelease(this, e, pressed_); }

LabelControl::LabelControl(const QString& name, QWidget* parent) : QLabel(parent), TwipsPlaced(this) {
    setObjectName(name);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Black on the inherited palette needs no palette of its own.
    if (palette().color(QPalette::WindowText) != foreColor_) applyPalette();
}

void LabelControl::setForeColor(const QColor& c) {
    if (c == foreColor_) return;
    foreColor_ = c;
    applyPalette();
}

void LabelControl::setBackColor(const QColor& c) {
    backColor_ = c;
    setAttribute(Qt::WA_TranslucentBackground, !c.isValid());
    // Setting the translucent flag also set this one; clearing it does not, so do it here.
    setAttribute(Qt::WA_NoSystemBackground, !c.isValid());
    setAutoFillBackground(c.isValid());
    applyPalette();
}

void LabelControl::applyPalette() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, foreColor_);
    if (backColor_.isValid()) pal.setColor(QPalette::Window, backColor_);
    setPalette(pal);
}

void LabelControl::setHaloOverDark(bool on) {
    if (on == halo_) return;
    halo_ = on;
    update();
}

BoxText::BoxText(const QString& text, const QFont& font, const QRectF& box, int flags)
    : layout_(text, font), box_(box), flags_(flags) {
    QTextOption option;
    option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    layout_.beginLayout();
    for (;;) {
        QTextLine line = layout_.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max<qreal>(0, box.width()));
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout_.endLayout();
    height_ = height;
}

void BoxText::draw(QPainter& painter, QPointF offset) const {
    const QRectF r = box_.translated(offset);
    qreal yoff = 0;
    if (flags_ & Qt::AlignBottom)
        yoff = r.height() - height_;
    else if (flags_ & Qt::AlignVCenter)
        yoff = (r.height() - height_) / 2;
    for (int i = 0; i < layout_.lineCount(); ++i) {
        const QTextLine line = layout_.lineAt(i);
        qreal xoff = 0;
        if (flags_ & Qt::AlignRight)
            xoff = r.width() - line.horizontalAdvance();
        else if (flags_ & Qt::AlignHCenter)
            xoff = (r.width() - line.horizontalAdvance()) / 2;
        line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
    }
}

void LabelControl::paintEvent(QPaintEvent* e) {
    const QColor glow = halo_ ? HaloOverDark(foreColor_) : QColor();
    if (glow.isValid() && !text().isEmpty()) {
        // The text drawn in the glow's colour around its own place, under the text itself.
        QPainter painter(this);
        int flags = QStyle::visualAlignment(layoutDirection(), alignment());
        if (wordWrap()) flags |= Qt::TextWordWrap;
        painter.setPen(glow);
        const BoxText boxText(text(), font(), contentsRect(), flags);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dx * dx + dy * dy <= 5 && (dx || dy)) boxText.draw(painter, QPointF(dx, dy));
    }
    QLabel::paintEvent(e);
}

void LabelControl::mouseMoveEvent(QMouseEvent* e) { ReportMove(this, e); }

void LabelControl::mousePressEvent(QMouseEvent* e) {
    e->accept();
    pressed_ = true;
}

void LabelControl::mouseReleaseEvent(QMouseEvent* e) { ReportRelease(this, e, pressed_); }

std::vector<qsizetype> PieceBreaks(QStringView text, qsizetype longest, qsizetype longestUnbroken) {
    std::vector<qsizetype> breaks;
    longestUnbroken = std::clamp<qsizetype>(longestUnbroken, 1, longest);
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0) lineEnd = text.size();
        const qsizetype length = lineEnd - lineStart;
        // A shorter line holds no stretch that needs a cut.
        if (length > longestUnbroken) {
            const QChar* line = text.data() + lineStart;
            QTextBoundaryFinder mayBreak(QTextBoundaryFinder::Line, line, length);
            std::optional<QTextBoundaryFinder> characters; // made only for a line that needs it
            for (qsizetype from = 0;;) {
                // The last place where the line may break such that the piece up to it is
                // short enough and holds no stretch too long; `from` when the stretch that
                // begins there is too long by itself.
                qsizetype last = from;
                bool cut = false;
                for (qsizetype p = from + 1;; ++p) {
                    if (p - last > longestUnbroken || p - from > longest) {
                        cut = true;
                        break;
                    }
                    if (p == length) break; // the rest fits
                    mayBreak.setPosition(p);
                    if (mayBreak.isAtBoundary()) last = p;
                }
                if (!cut) break;
                if (last == from) {
                    // Inside a stretch without a break: the last whole character that fits.
                    if (!characters) characters.emplace(QTextBoundaryFinder::Grapheme, line, length);
                    const qsizetype limit = from + longestUnbroken;
                    last = limit;
                    characters->setPosition(last);
                    while (last > from && !characters->isAtBoundary()) characters->setPosition(--last);
                    // One character longer than that (a letter under endless marks) is cut
                    // between its code points.
                    if (last == from) last = line[limit].isLowSurrogate() ? limit - 1 : limit;
                }
                breaks.push_back(lineStart + last);
                from = last;
            }
        }
        lineStart = lineEnd + 1;
    }
    return breaks;
}

qsizetype LongestUnbreakableRun(QStringView text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.data(), text.size());
    qsizetype longest = 0;
    qsizetype last = 0;
    for (qsizetype p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary()) {
        longest = std::max(longest, p - last);
        last = p;
    }
    return std::max(longest, text.size() - last);
}

TextBoxControl::TextBoxControl(const QString& name, QWidget* parent, bool readOnly)
    : QPlainTextEdit(parent), TwipsPlaced(this) {
    setObjectName(name);
    setReadOnly(readOnly);
    if (readOnly) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A narrow inner margin, as text boxes have: the hand-broken lines of the help texts
    // were written for the width of the box.
    document()->setDocumentMargin(2);
    setBackColor(ReadingBoxColor);
}

void TextBoxControl::setText(const QString& text) {
    if (!isReadOnly()) {
        const QString shown = ToDisplayText(text);
        setWordWrapMode(LongestUnbreakableRun(shown) > LongestUnbrokenStretch
                            ? QTextOption::WrapAnywhere
                            : QTextOption::WrapAtWordBoundaryOrAnywhere);
        setPlainText(shown);
        return;
    }
    shown_ = ToDisplayText(text);
    hasPending_ = !isVisible();
    if (!hasPending_) layOutPieces();
}

void TextBoxControl::layOutPieces() {
    hasPending_ = false;
    cuts_.clear();
    const std::vector<qsizetype> breaks = PieceBreaks(shown_);
    if (breaks.empty()) {
        setPlainText(shown_);
        return;
    }
    QString pieces;
    pieces.reserve(shown_.size() + qsizetype(breaks.size()));
    qsizetype from = 0;
    for (qsizetype cut : breaks) {
        pieces += QStringView(shown_).sliced(from, cut - from);
        cuts_.push_back(pieces.size());
        pieces += QLatin1Char('\n');
        from = cut;
    }
    pieces += QStringView(shown_).sliced(from);
    setPlainText(pieces);
}

// Whether the document holds the read-only box's text as it laid it out (one place per
// character, one more for each cut and the document's end), and not a text set around it.
bool TextBoxControl::holdsPieces() const {
    return isReadOnly() && document()->characterCount() == shown_.size() + qsizetype(cuts_.size()) + 1;
}

QString TextBoxControl::text() const {
    return ToStoredText(hasPending_ || holdsPieces() ? shown_ : toPlainText());
}

void TextBoxControl::showEvent(QShowEvent* e) {
    if (hasPending_) layOutPieces();
    QPlainTextEdit::showEvent(e);
}

QMimeData* TextBoxControl::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() || !holdsPieces()) return QPlainTextEdit::createMimeDataFromSelection();
    // A place in the document less the cuts in front of it is its place in the text as set.
    const auto inText = [this](qsizetype p) {
        return p - (std::lower_bound(cuts_.begin(), cuts_.end(), p) - cuts_.begin());
    };
    const qsizetype from = inText(cursor.selectionStart());
    const qsizetype to = inText(cursor.selectionEnd());
    auto* data = new QMimeData;
    data->setText(shown_.sliced(from, to - from));
    return data;
}

void TextBoxControl::setBackColor(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

void TextBoxControl::mouseMoveEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseMoveEvent(e);
    e->accept();
    emit mouseMoved(HeldButtons(e->buttons()), ToTwips(e->position()));
}

void TextBoxControl::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    const QString text = source->text();
    if (text.isEmpty()) return;
    // The paragraph the text joins, as it will read: its unbroken stretches decide.
    if (wordWrapMode() != QTextOption::WrapAnywhere) {
        const QTextCursor cursor = textCursor();
        const QString paragraph = cursor.block().text();
        const qsizetype at = cursor.selectionStart() - cursor.block().position();
        const QString joined = paragraph.left(at) + text + paragraph.mid(at);
        if (LongestUnbreakableRun(joined) > LongestUnbrokenStretch)
            setWordWrapMode(QTextOption::WrapAnywhere);
    }
    insertPlainText(text);
    ensureCursorVisible();
}

QColor HaloOverDark(const QColor& text) {
    const int strength = std::max({text.red(), text.green(), text.blue()});
    if (strength == 0) return QColor();
    // The colour at full strength decides: a fading answer keeps or lacks its glow all along.
    const double scale = 255.0 / strength;
    const QColor full(std::min(255, int(text.red() * scale)), std::min(255, int(text.green() * scale)),
                      std::min(255, int(text.blue() * scale)));
    if (ContrastRatio(full, NightSkyColor) >= 4.5) return QColor();
    // A pale tint of the colour, faint at each of the twelve places it is drawn.
    QColor glow(255 - (255 - full.red()) / 6, 255 - (255 - full.green()) / 6, 255 - (255 - full.blue()) / 6);
    glow.setAlpha(std::clamp(strength * 190 / 255, 0, 255));
    return glow;
}

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

const QIcon& ProgramIcon() {
    static const QIcon icon(QStringLiteral(":/pictures/icon.png"));
    return icon;
}

double ScreenWidth() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().width()) : 0;
}

double ScreenHeight() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().height()) : 0;
}

void InstallFontSubstitutes() {
    // The boxes of the windows were made for the narrow faces of their time: texts written
    // to fit them fit a narrow face too ("MS Sans Serif" as Liberation Sans Narrow). The
    // bold "System" face of the readings keeps a face of normal width, which holds the
    // longest reading with room to spare. Each list falls back to near faces of Debian.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans Narrow"),
                                                                 QStringLiteral("Nimbus Sans Narrow"),
                                                                 QStringLiteral("DejaVu Sans Condensed")});
    QFont::insertSubstitutions(
        QStringLiteral("System"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
}

QFont NamedFont(const QString& family, double points, bool bold, bool italic) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void PrepareFonts() {
    struct Face {
        const char* family;
        double points;
        bool bold, italic;
    };
    static constexpr Face faces[] = {
        {"MS Sans Serif", 8.25, true, false}, {"MS Sans Serif", 8.25, false, false},
        {"Times New Roman", 24, true, true},  {"Times New Roman", 18, true, true},
        {"Times New Roman", 12, true, false}, {"System", 9.75, true, false},
    };
    for (const Face& f : faces) {
        const QFontMetrics metrics(NamedFont(QString::fromLatin1(f.family), f.points, f.bold, f.italic));
        (void)metrics.horizontalAdvance(QStringLiteral("Mannaz Self (Reversed)"));
    }
}

QString ToDisplayText(const QString& stored) {
    QString s = stored;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString ToStoredText(const QString& shown) {
    QString s = ToDisplayText(shown);
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

} // namespace tessivar
