#include "preferences/information.h"

#include "casting/uiseams.h"
#include "casting/windows.h"
#include "catalogue/runetables.h"
#include "catalogue/shared.h"
#include "preferences/preferenceshost.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace tessivar {

namespace {

QFont ViewerFont(bool bold) { return SansSerifFont(bold); }

} // namespace

int MatchTypedRune(const QString& typed) {
    const QString lower = typed.toLower();
    const auto& list = SortedRuneList();
    for (int i = 0; i < RuneListCount; ++i)
        if (list[static_cast<std::size_t>(i)].text.toLower() == lower) return i;
    return -1;
}

bool RuneEntryCanGrow(int index) {
    const auto& list = SortedRuneList();
    if (index < 0 || index >= RuneListCount) return false;
    const QString& text = list[static_cast<std::size_t>(index)].text;
    for (const RuneListEntry& other : list)
        if (other.text.size() > text.size() && other.text.startsWith(text, Qt::CaseInsensitive)) return true;
    return false;
}

Information::Information(PreferencesHost& host) : QDialog(host.DialogParent()), host_(host) {
    setObjectName(QStringLiteral("Information"));
    setWindowTitle(QStringLiteral("View the Runes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(ViewerFont(false));
    setFixedSize(TwipsToPixels(3675), TwipsToPixels(930));
    Windows::Information = this;

    Label1 = new LabelControl(QStringLiteral("Label1"), this);
    Label1->setTwips(240, 120, 1215, 255);
    Label1->setFont(ViewerFont(true));
    Label1->setText(QStringLiteral("Rune Name"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(TwipsRect{255, 480, 2370, 315}.toPixels());
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // Only a whole name chooses a rune, so nothing completes a name while it is typed.
    Combo1->setCompleter(nullptr);
    Combo1->setFont(ViewerFont(true));
    {
        QPalette pal = Combo1->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        pal.setColor(QPalette::Text, Qt::black);
        Combo1->setPalette(pal);
    }
    for (const RuneListEntry& e : SortedRuneList()) Combo1->addItem(e.text, static_cast<int>(e.state));
    Combo1->setMaxVisibleItems(14);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select a Rune"));

    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect{2805, 480, 690, 300}.toPixels());
    Command1->setAutoDefault(false);

    // In the open list, an entry reached by a key is chosen at once, as a click would choose
    // it; the pointer passing over the entries only highlights them.
    Combo1->view()->installEventFilter(this);
    Combo1->view()->viewport()->installEventFilter(this);
    connect(Combo1, &QComboBox::highlighted, this, [this](int index) {
        if (!keyInList_) return;
        Combo1->setCurrentIndex(index);
        Combo1_Click(index);
    });
    connect(Combo1, &QComboBox::activated, this, &Information::Combo1_Click);
    connect(Combo1, &QComboBox::editTextChanged, this, &Information::Combo1_Change);
    connect(Command1, &QPushButton::clicked, this, &Information::Command1_Click);
}

Information::~Information() = default;

void Information::Form_Load() {
    background_ = host_.PanelBackground();
    const QPointF place = host_.WindowPlace();
    move(TwipsToPixels(place.x() + 200), TwipsToPixels(place.y() + 780));
    update();
}

void Information::ShowEntry(int index) {
    host_.ShowViewerRune(static_cast<RuneState>(Combo1->itemData(index).toInt()));
}

void Information::Combo1_Click(int index) {
    if (index >= 0 && index < Combo1->count()) ShowEntry(index);
}

void Information::Combo1_Change(const QString& text) {
    TypedName = text.toLower();
    const int i = MatchTypedRune(text);
    if (i < 0) return;
    // The found entry becomes the box's current one, so that Down goes on from it. Its own
    // letters change the text once more; that change finds the same entry and shows the
    // same reading.
    Combo1->setCurrentIndex(i);
    ShowEntry(i);
    // A name that no longer entry begins with is selected, so that the next key starts a new
    // name; otherwise the caret stays at the end, and "fehu" goes on to "fehu (reversed)".
    if (!RuneEntryCanGrow(i))
        if (QLineEdit* edit = Combo1->lineEdit()) edit->selectAll();
}

void Information::Command1_Click() { close(); }

void Information::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

void Information::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    host_.GiveDisplayBackFromViewer();
}

bool Information::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* view = Combo1->view();
    if (watched == view || watched == view->viewport()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            keyInList_ = true;
            // With no entry selected the highlight still rests on the first entry; the
            // first Down has to land on it rather than step past it.
            if (!view->selectionModel()->hasSelection() && StepsThroughRuneList(key->key(), key->text()))
                view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        } else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseMove) {
            keyInList_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Information::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    if (background_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

void ViewTheRunes(PreferencesHost& host) {
    // The display is cleared, but whether a spread is shown stays as it was.
    host.LendDisplayToViewer();
    Information viewer(host);
    viewer.Form_Load();
    Seams().runModal(&viewer);
    // However it closed, the main window has its spread back by now.
    viewer.Form_Unload();
}

} // namespace tessivar
