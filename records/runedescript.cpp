/*
 * Collects a question and a description for the shown spread, joins them into one dated text block
 * and writes that with the spread's title and runes to a file the user names. OK, Cancel, Esc and
 * a window manager close all end up in Command1_Click; the last three go through Command2_Click,
 * which empties the boxes first. The spread is read through the host only after a file name is
 * chosen. One run of that path ends the dialog, whether or not a file was written.
 */
#include "records/runedescript.h"

#include "casting/controls.h"
#include "casting/uiseams.h"
#include "casting/windows.h"
#include "catalogue/shared.h"
#include "records/recordshost.h"
#include "records/spreadfile.h"
#include "records/spreadrecords.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace tessivar {

namespace {

QFont SansSerif(bool bold) { return SansSerifFont(bold); }

QPushButton* AddButton(QWidget* parent, const QString& name, const QString& text, const TwipsRect& place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place.toPixels());
    // No default button: Enter in a box starts a new line, and never saves.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// The host is kept by reference and used until the dialog ends, so it must outlive the dialog.
RuneDescript::RuneDescript(RecordsHost& host)
    : QDialog(host.DialogParent(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host) {
    setObjectName(QStringLiteral("RuneDescript"));
    setWindowTitle(QStringLiteral("Rune Spread description"));
    setFont(SansSerif(false));
    setFixedSize(TwipsRect{0, 0, 4185, 5715}.toPixels().size());

    Label1 = new LabelControl(QStringLiteral("Label1"), this);
    Label1->setTwips(75, 60, 870, 285);
    Label1->setText(QStringLiteral("Question"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label1->setFont(SansSerif(true));

    txtRuneQuestion = new TextBoxControl(QStringLiteral("txtRuneQuestion"), this, false);
    txtRuneQuestion->setTwips(135, 285, 3930, 960);

    Label2 = new LabelControl(QStringLiteral("Label2"), this);
    Label2->setTwips(150, 1695, 3870, 270);
    Label2->setText(QStringLiteral("Description and Comments"));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setFont(SansSerif(true));

    txtRuneDescription = new TextBoxControl(QStringLiteral("txtRuneDescription"), this, false);
    txtRuneDescription->setTwips(105, 1935, 3975, 2910);

    Label3 = new LabelControl(QStringLiteral("Label3"), this);
    Label3->setTwips(120, 4995, 2100, 600);
    Label3->setText(
        QStringLiteral("If you wish to save the spread without any details, you may choose Cancel."));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setWordWrap(true);

    Command1 = AddButton(this, QStringLiteral("Command1"), QStringLiteral("OK"), {2280, 5235, 825, 330});
    Command2 = AddButton(this, QStringLiteral("Command2"), QStringLiteral("Cancel"), {3285, 5235, 825, 330});
    connect(Command1, &QPushButton::clicked, this, &RuneDescript::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RuneDescript::Command2_Click);

    for (TextBoxControl* box : {txtRuneQuestion, txtRuneDescription}) {
        box->setTabChangesFocus(true);
        // The filter sees a key before the box does, which is what lets a character be exchanged
        // before it is inserted.
        box->installEventFilter(this);
    }
    Windows::RuneDescript = this;
    Form_Load();
}

RuneDescript::~RuneDescript() = default;

void RuneDescript::Form_Load() {
    picture_ = host_.PanelBackground();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // The screen's own origin is added because it need not be 0,0. A dialog 300 pixels wide on
        // a screen 1920 wide starting at x 0 lands at x 810.
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

// Changes the code in place; eventFilter compares it with the typed one to see whether a
// replacement is needed. Code 34 comes back as 39, and 65 stays 65.
void RuneDescript::KeyPress(std::int16_t& keyAscii) {
    if (keyAscii == 34) keyAscii = 39;
}

bool RuneDescript::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        // Keys without text, such as the arrows, and characters beyond ASCII go on to the box
        // unchanged.
        if (text.size() == 1 && text[0].unicode() < 128) {
            std::int16_t code = static_cast<std::int16_t>(text[0].unicode());
            KeyPress(code);
            if (code != text[0].unicode()) {
                QKeyEvent replaced(QEvent::KeyPress, code == 39 ? Qt::Key_Apostrophe : key->key(),
                                   key->modifiers(), QString(QChar(code)), key->isAutoRepeat(), key->count());
                // The replacement passes through this same filter again, but 39 is left alone by
                // KeyPress, so it reaches the box and the recursion stops there. Returning true
                // then swallows the original key; otherwise both characters would be typed.
                QCoreApplication::sendEvent(watched, &replaced);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

// QDialog itself would reject the dialog on Esc, ending it without asking for a file name, so Esc
// is caught before the base class sees it.
void RuneDescript::keyPressEvent(QKeyEvent* e) {
    // Esc presses Cancel, which saves without details.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Command2_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void RuneDescript::closeEvent(QCloseEvent* e) {
    // The dialog has no close box of its own, so a close from the window manager (Alt+F4) is
    // Cancel, as Esc is: the spread is saved without details, unless the user cancels the
    // file dialog too. The main window's close, as the program ends, saves nothing.
    if (e->spontaneous() && isVisible()) {
        e->ignore();
        // While the file dialog or a message is up, a second close request is just ignored;
        // without the flag it would empty the boxes and start another save inside the first.
        if (!saving_) Command2_Click();
        return;
    }
    QDialog::closeEvent(e);
}

void RuneDescript::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
}

// With both boxes empty, the block holds the NoInformationEntered text under each heading. The
// typed words are gone even if the file dialog is then cancelled.
void RuneDescript::Command2_Click() {
    txtRuneQuestion->clear();
    txtRuneDescription->clear();
    Command1_Click();
}

void RuneDescript::Command1_Click() {
    saving_ = true;
    // The block is built once, before the file dialog opens, so its date and time are those of the
    // button press however long the user takes to pick a name.
    const QString block =
        BuildSpreadDescription(txtRuneQuestion->text(), txtRuneDescription->text(), Seams().now());
    txtRuneDescription->setText(block);

    const QString name =
        Seams().fileDialog(this, records::SpreadFileDialog(QStringLiteral("Save Rune Spread"),
                                                           host_.DefaultSaveDirectory(), true));

    bool written = false;
    // An empty name means the file dialog was cancelled: nothing is written and no message
    // appears.
    if (!name.isEmpty()) {
        SpreadFile file;
        file.spreadName = host_.State().caption;
        for (int p = 0; p < 6; ++p) file.runes[p] = host_.State().runes[p];
        file.description = block;
        // An empty result means success; otherwise it is the message to show.
        const QString error = WriteSpreadFile(name, file);
        if (!error.isEmpty()) {
            // The main window stays as it was; an earlier file of that name is untouched.
            ShowMessage(this, error);
        } else {
            written = true;
            txtRuneQuestion->clear();
            txtRuneDescription->clear();
            host_.SpreadFileWritten();
        }
    }
    // Rejected stands for both a cancelled file dialog and a failed write.
    done(written ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace tessivar
