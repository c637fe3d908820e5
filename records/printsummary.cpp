/*
 * Collects a summary of at most 400 characters and starts the printout. Each edit first reports
 * where it ended, then Text1_TextChanged cuts any excess there and passes only real changes on to
 * Text1_Change. OK and No Summary set the summary caption on the shared page from PrnSpreadWindow
 * before they call records::PrintSpread, and close the dialog once that call returns. Size and
 * position are set in the constructor and corrected in showEvent, when the window frame can be
 * measured.
 */
#include "records/printsummary.h"

#include "casting/uiseams.h"
#include "records/prnspread.h"
#include "records/recordshost.h"
#include "records/spreadrecords.h"

#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tessivar {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(TwipsRect{left, 3090, 1065, 330}.toPixels());
    // No button is the default: Enter in the box starts a new line.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

// A resource that cannot be opened gives a null string, which leaves Label1 blank.
QString PrintSummary::InstructionText() {
    QFile f(QStringLiteral(":/help/printsummary.txt"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString text = QString::fromUtf8(f.readAll());
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text;
}

PrintSummary::PrintSummary(RecordsHost& host) : QDialog(host.DialogParent()), host_(host) {
    setObjectName(QStringLiteral("PrintSummary"));
    setWindowTitle(QStringLiteral("Rune Spread Summary"));
    // A fixed dialog frame with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setFont(SansSerifFont());
    // The frame is not known yet, so FitToFrame takes it off this size when the dialog is shown.
    setFixedSize(TwipsRect{0, 0, OuterWidth, OuterHeight}.toPixels().size());

    Text1 = new TextBoxControl(QStringLiteral("Text1"), this, false);
    Text1->setTwips(135, 285, 6945, 1140);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setBackColor(ReadingBoxColor);
    // Tab moves on to the buttons rather than into the summary.
    Text1->setTabChangesFocus(true);
    // The document emits contentsChange before the box emits textChanged, so the end of the edit
    // is known by the time Text1_TextChanged needs it.
    connect(Text1->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (!trimming_) changeEnd_ = position + added;
    });
    connect(Text1, &QPlainTextEdit::textChanged, this, &PrintSummary::Text1_TextChanged);

    Label1 = new LabelControl(QStringLiteral("Label1"), this);
    Label1->setTwips(135, 1770, 5625, 1230);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(InstructionText());

    Command1 = MakeButton(this, "Command1", "OK", 3045);
    Command2 = MakeButton(this, "Command2", "No Summary", 4530);
    Command3 = MakeButton(this, "Command3", "Cancel Print", 6015);
    connect(Command1, &QPushButton::clicked, this, &PrintSummary::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PrintSummary::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &PrintSummary::Command3_Click);

    Text1->setFocus();
    Form_Load();
}

void PrintSummary::Form_Load() {
    const double left = (ScreenWidth() - PixelsToTwips(frameGeometry().width())) / 2;
    const double top = (ScreenHeight() - PixelsToTwips(frameGeometry().height())) / 2;
    move(TwipsToPixels(left), TwipsToPixels(top));
}

void PrintSummary::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FitToFrame();
}

void PrintSummary::FitToFrame() {
    // The outer size includes the frame, which is known once the window exists; a tall
    // title bar never pushes the buttons off the dialog.
    const QSize frame = frameGeometry().size() - geometry().size();
    QSize inner = TwipsRect{0, 0, OuterWidth, OuterHeight}.toPixels().size() - frame;
    // 7080 is the right edge of Command3 (6015 + 1065) and 3420 the foot of the buttons (3090 +
    // 330), each with a margin of 90. The minimum height is thus 3510, so a frame that takes more
    // than 75 twips makes the dialog exceed OuterHeight.
    inner = inner.expandedTo(TwipsRect{0, 0, 7080 + 90, 3420 + 90}.toPixels().size());
    if (inner != size()) setFixedSize(inner);
    Form_Load();
}

void PrintSummary::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSummaryBackground(painter);
}

void PrintSummary::PaintSummaryBackground(QPainter& painter) {
    const QPixmap picture = host_.PanelBackground();
    if (picture.isNull()) return;
    // One row of the reading panel's picture, unscaled, 4200 twips apart.
    for (int x = 0; x < OuterWidth; x += 4200) painter.drawPixmap(TwipsToPixels(x), 0, picture);
}

void PrintSummary::Text1_TextChanged() {
    if (trimming_) return;
    QTextDocument* doc = Text1->document();
    // characterCount includes the closing paragraph end, which is not part of the text.
    const int length = doc->characterCount() - 1;
    const int excess = length - MaxSummaryLength;
    // Example: 25 characters pasted at position 100 into a text of 390 give an excess of 15 and a
    // change end of 125, so characters 110 to 124 go and the first ten pasted stay.
    if (excess > 0) {
        // The box refuses what does not fit: the end of what was just typed or pasted.
        const int end = std::clamp(changeEnd_, excess, length);
        trimming_ = true;
        QTextCursor cursor(doc);
        // Joined to the user's edit, so that one undo takes back both.
        cursor.joinPreviousEditBlock();
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
        trimming_ = false;
    }
    const QString text = Text1->toPlainText();
    // A key typed into a full box ends here, so the message is not shown for it again.
    if (text == acceptedText_) return; // nothing of the change was taken
    acceptedText_ = text;
    Text1_Change();
}

void PrintSummary::Text1_Change() {
    if (Text1->toPlainText().size() >= MaxSummaryLength)
        ShowMessage(this, QStringLiteral("Maximum amount of Text for Print Summary"));
}

void PrintSummary::Command1_Click() {
    PrnSpreadWindow().lblPrintSummary.caption = Text1->text();
    records::PrintSpread(host_);
    done(1);
}

void PrintSummary::Command2_Click() {
    // The empty caption makes PageSheets skip the summary; a fresh page would otherwise print its
    // design text.
    PrnSpreadWindow().lblPrintSummary.caption = QString();
    records::PrintSpread(host_);
    done(2);
}

// The base class is named because the override of reject comes back here; an unqualified call
// would recurse without end.
void PrintSummary::Command3_Click() { QDialog::reject(); }

void PrintSummary::reject() { Command3_Click(); }

} // namespace tessivar
