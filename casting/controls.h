#pragma once
// The small set of controls the windows are built from. Each keeps its place and size in
// twips, reports pointer moves and releases with the button number the handlers expect
// (1 left, 2 right, 4 middle) and takes its own pointer events, so that an event goes to
// the topmost shown control only and never on to the window beneath it.
#include "casting/contrast.h"
#include "casting/twips.h"

#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QWidget>
#include <vector>

class QPainter;

namespace tessivar {

// Button number as the handlers know it: 1 left, 2 right, 4 middle, 0 none.
int ButtonNumber(Qt::MouseButton button);

// Key code of a key as the keyboard handlers know it (73 for I, 97 for keypad 1, 112 for F1,
// 191 for "/"), or 0.
int VirtualKeyCode(const QKeyEvent* e);

// Mixin that holds the twips geometry of a widget.
class TwipsPlaced {
public:
    explicit TwipsPlaced(QWidget* self) : self_(self) {}
    const TwipsRect& twips() const { return twips_; }
    void setTwips(const TwipsRect& r);
    void setTwips(int left, int top, int width, int height) { setTwips(TwipsRect{left, top, width, height}); }
    void setTwipsLeft(int v) { setTwips(With(&TwipsRect::left, v)); }
    void setTwipsTop(int v) { setTwips(With(&TwipsRect::top, v)); }
    void setTwipsWidth(int v) { setTwips(With(&TwipsRect::width, v)); }
    void setTwipsHeight(int v) { setTwips(With(&TwipsRect::height, v)); }

private:
    // The place with one of its four values changed.
    TwipsRect With(int TwipsRect::*value, int v) const {
        TwipsRect r = twips_;
        r.*value = v;
        return r;
    }
    QWidget* self_;
    TwipsRect twips_;
};

// Draws a picture unscaled at a place, in bands of a few dozen rows: the raster engine hands
// any taller draw to its thread pool, whose hand-off costs more than such small pictures.
void DrawInBands(QPainter& painter, QPoint at, const QPixmap& picture);

// An image control: shows its picture stretched to its size (or at its own size). A
// stretched picture is scaled once, when it or the size changes, and drawn unscaled after.
class ImageControl : public QWidget, public TwipsPlaced {
    Q_OBJECT
public:
    explicit ImageControl(const QString& name, QWidget* parent, bool stretch = true);
    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& p);
    // Lets the picture go without drawing again: what is on screen stays as it was drawn,
    // for a window that is about to close.
    void forgetPicture();
    bool stretch() const { return stretch_; }

signals:
    void mouseMoved(int button, QPointF twips);
    void mouseReleased(int button, QPointF twips);
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QPixmap picture_;
    QPixmap scaled_; // the picture at the control's size, while shown
    bool stretch_;
    bool pressed_ = false;
};

// A text laid out once in a box as QPainter::drawText(box, flags, text) lays it out (word
// wrapped or not, aligned), then drawn as often as wanted, also moved by an offset: the same
// pixels as drawText, without laying the text out again each time.
class BoxText {
public:
    BoxText(const QString& text, const QFont& font, const QRectF& box, int flags);
    void draw(QPainter& painter, QPointF offset = {}) const;

private:
    QTextLayout layout_;
    QRectF box_;
    int flags_;
    qreal height_ = 0;
};

// A label: transparent unless told otherwise, with a fore colour the program reads back.
class LabelControl : public QLabel, public TwipsPlaced {
    Q_OBJECT
public:
    explicit LabelControl(const QString& name, QWidget* parent);
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& c);
    void setBackColor(const QColor& c); // makes the label opaque
    QColor backColor() const { return backColor_; }
    // A soft light glow behind the text, for a transparent label over a dark picture. It
    // shows only while the fore colour itself reads poorly on the dark (pure blue does, pure
    // green does not), and fades with the colour's brightness.
    void setHaloOverDark(bool on);

signals:
    void mouseMoved(int button, QPointF twips);
    void mouseReleased(int button, QPointF twips);
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void applyPalette();
    QColor foreColor_{Qt::black};
    QColor backColor_;
    bool pressed_ = false;
    bool halo_ = false;
};

// The toolkit shapes a paragraph whole, and wraps it in time that grows with the square of its
// longest stretch without a place where the line may break: one unbroken line of a megabyte
// takes a minute or more. So a read-only text box hands its layout paragraphs of at most
// LongestLaidOutPiece characters, none with a stretch longer than LongestUnbrokenStretch.
inline constexpr qsizetype LongestLaidOutPiece = 8192;
inline constexpr qsizetype LongestUnbrokenStretch = 2048;

// Where a read-only text box cuts the lines of a text (LF line breaks) into pieces: each
// piece ends at the last place where the line may break anyway that keeps it within both
// bounds, and a stretch too long by itself is cut after the last whole character that fits.
// The positions, in order, before which a new piece begins; none for a text whose lines are
// all within the bounds.
std::vector<qsizetype> PieceBreaks(QStringView text, qsizetype longest = LongestLaidOutPiece,
                                   qsizetype longestUnbroken = LongestUnbrokenStretch);
// The longest stretch of the text in which a line may not break.
qsizetype LongestUnbreakableRun(QStringView text);

// A multi-line text box; read-only ones are for reading and scrolling only.
//
// A read-only box shows a line beyond those bounds in pieces, each laid out as a paragraph of
// its own: the text is read at once, and only a line ending early shows where it was cut.
// What the user selects and copies (keys, menu, the mouse's selection, a drag) is the text as
// set, without those cuts. An editable box that is handed a stretch longer than
// LongestUnbrokenStretch (set or pasted) breaks its lines anywhere at the box's edge, which
// the toolkit does in time that grows with the length only.
class TextBoxControl : public QPlainTextEdit, public TwipsPlaced {
    Q_OBJECT
public:
    TextBoxControl(const QString& name, QWidget* parent, bool readOnly);
    // Line breaks as the program writes them (CR LF) are shown as line breaks. A read-only
    // box that is not on show lays its text out only when it is first shown.
    void setText(const QString& text);
    // The text with CR LF line breaks, as the program stores it.
    QString text() const;
    void setBackColor(const QColor& c);

signals:
    void mouseMoved(int button, QPointF twips);

protected:
    void mouseMoveEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    // Every paste (keys, context menu, the middle button's selection) and every drop ends
    // here. Only the plain text is taken, and only when there is some: Qt 6.4's own insert
    // crashes on data without formats, which is what X hands over when nobody owns the
    // clipboard any more.
    void insertFromMimeData(const QMimeData* source) override;
    // The selected part of the text as set, without the cuts between pieces.
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Hands the read-only box's text to the document, in pieces.
    void layOutPieces();
    bool holdsPieces() const;
    QString shown_;               // a read-only box's text, LF line breaks
    std::vector<qsizetype> cuts_; // where in the document a piece was ended early
    bool hasPending_ = false;     // shown_ is not laid out yet
};

// The program's folder.
QString ProgramFolder();
// The program's icon, read once.
const QIcon& ProgramIcon();
// The primary screen's width and height in twips (0 without a screen).
double ScreenWidth();
double ScreenHeight();

// Installs the faces that stand for the families the windows name ("MS Sans Serif",
// "System", "Times New Roman", "Arial"). Called once, where the program starts.
void InstallFontSubstitutes();

// A font by the family name the windows use ("MS Sans Serif", "Times New Roman", ...), in points.
QFont NamedFont(const QString& family, double points, bool bold = false, bool italic = false);
// The windows' own face: "MS Sans Serif", 8.25 points unless told otherwise.
inline QFont SansSerifFont(bool bold = false, double points = 8.25) {
    return NamedFont(QStringLiteral("MS Sans Serif"), points, bold);
}

// Looks up every face the windows use once, so that the first window to show them does not
// wait for the font system.
void PrepareFonts();

// The night sky behind the main window's spread, as an average colour.
inline const QColor NightSkyColor(7, 11, 32);
// The glow a label shows behind a text of this colour over the night sky; invalid for none.
QColor HaloOverDark(const QColor& text);

// The colour of the reading panel's text boxes and of the boxes the user writes in.
inline const QColor ReadingBoxColor(138, 193, 234);

// Converts CR LF and lone CR to LF for showing, and back for storing.
QString ToDisplayText(const QString& stored);
QString ToStoredText(const QString& shown);

} // namespace tessivar
