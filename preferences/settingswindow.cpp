/*
 * Runs the dialog in which the user picks the default spread, the save folder and the rune style,
 * and passes the accepted choices to the host and the settings store. Form_Load fills the controls
 * from the host and the store and must run before the dialog is shown. The drive list and the
 * folder list drive each other through their change signals, so the order of steps and the blocked
 * signals matter. Spread and folder choices stay in the controls until ApplySteps compares them
 * with the host's values, while a clicked style goes into StyleIndex at once and is put back from
 * the store on cancel.
 */
#include "preferences/settingswindow.h"

#include "casting/spreadpositions.h"
#include "casting/uiseams.h"
#include "casting/windowplacement.h"
#include "casting/windows.h"
#include "catalogue/picturestyles.h"
#include "catalogue/shared.h"
#include "preferences/preferenceshost.h"
#include "preferences/settingsstore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace tessivar {

namespace {

// Must stay above the hint texts: they are built from it during static initialisation, which
// follows the order of definition within a source file. Text with these breaks goes through
// ToDisplayText before a label shows it.
const QString CrLf = QStringLiteral("\r\n");

// The state each sample shows: Jera, a rune that reads well in every stone.
constexpr int SampleState = 12;

// Takes the size first and the weight second, the reverse of SansSerifFont, so that callers can
// leave out the weight.
QFont FormFont(double points = 8.25, bool bold = false) { return SansSerifFont(bold, points); }

// The hourglass while a handler works; the normal pointer again when it ends.
class WaitPointer {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope keeps them balanced on early returns too.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away an override that belongs to
    // someone else.
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// Gives the box the grey of a button by replacing the Base colour, which fills the field, with the
// Button colour of the same palette.
void ButtonFace(QComboBox* box) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    box->setPalette(pal);
}

// The samples stand in rows of five on the Appearance page, one for each style: the first
// row at 105 twips from the top, each further row 1425 twips lower.
constexpr int SampleLefts[] = {195, 1335, 2505, 3600, 4725};
// Sample k stands in column k % 5 and row k / 5. Sample 7 is in column 2 of row 1, so its left is
// 2505 and its top 105 + 1425 = 1530.
constexpr int SamplesPerRow = static_cast<int>(std::size(SampleLefts));
constexpr int SampleTop(int row) { return 105 + row * 1425; }

} // namespace

const QString Settings::HintLabel1 =
    QStringLiteral("Lets you choose which spread ") +
    QStringLiteral("you want to use when you start up Tessivar. ") +
    QStringLiteral("Select the Rune Spread you wish to be the default from the list.");
const QString Settings::HintDir1 =
    QStringLiteral("Changes the directory that you use to save and load your Rune Spreads. ") + CrLf +
    QStringLiteral(
        "Select the drive you wish to use and then select the directory you want and double-click on it.");
const QString Settings::HintPicture1 =
    QStringLiteral("Select the Rune Style that you want to use by clicking on it.") + CrLf +
    QStringLiteral("Click on \"Apply\" or \"OK\" when you are finished.");
const QString Settings::HintOK =
    QStringLiteral("Apply the preferences you have chosen, and close the Settings window");
const QString Settings::HintCancel =
    QStringLiteral("Discards all user selected preferences and closes the Settings window");
const QString Settings::HintApply =
    QStringLiteral("Apply the preferences you choose without closing the Settings window");
const QString Settings::HintRestore =
    QStringLiteral("Returns Tessivar to its default settings. ") + CrLf +
    QStringLiteral(
        "The main window is maximized (full screen), and the default spread is reset to Odins Rune. ") +
    QStringLiteral(
        "The default directory for saving your Rune Spreads is reset to Tessivar program folder. ") +
    QStringLiteral("The type of Runestone is also reset to its default style.");
const QString Settings::HintLoad =
    QStringLiteral("Select the settings you want to change and click on \"Apply\" or \"OK\" when finished.");

// ---------------------------------------------------------------------------------------
// Window-free rules

int StyleOfKeyCode(int keyCode) {
    // Takes virtual key codes: 48 to 57 are the digits above the letters, 96 to 105 those of the
    // keypad. Key 1 means the first style and key 0 the tenth, so code 51 (digit 3) gives 2, code
    // 96 (digit 0) gives 9, and a key that is no digit gives -1.
    int digit = -1;
    if (keyCode >= 48 && keyCode <= 57) digit = keyCode - 48;
    if (keyCode >= 96 && keyCode <= 105) digit = keyCode - 96;
    if (digit < 0) return -1;
    return digit == 0 ? 9 : digit - 1;
}

// Brings paths to one form, absolute and without dots or a trailing slash, so that they can be
// compared as strings: "/home/user/../x/" becomes "/home/x". Symbolic links are not resolved. An
// empty path stays empty, because QDir would read it as the current folder.
QString FolderPath(const QString& path) {
    if (path.isEmpty()) return path;
    return QDir::cleanPath(QDir(path).absolutePath());
}

// On a folder the execute right is the right to enter it. With the read right alone its names
// could be listed but the entries not opened.
bool FolderReadable(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// The root and the home folder come first, and home is offered even when it is no volume of its
// own. Mounted volumes follow, leaving out those already listed.
QStringList VolumeRoots() {
    QStringList roots{QStringLiteral("/"), FolderPath(QDir::homePath())};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid()) continue;
        const QString root = FolderPath(v.rootPath());
        if (!roots.contains(root)) roots << root;
    }
    return roots;
}

// Picks the longest root that contains the path. With "/" and "/media/usb" as roots,
// "/media/usb/runes" gives "/media/usb".
QString VolumeHolding(const QString& path, const QStringList& roots) {
    const QString p = FolderPath(path);
    QString best;
    for (const QString& r : roots) {
        // The added slash makes the match end at a folder name, so "/media/usb2" does not count as
        // inside "/media/usb". The root needs its own test, as "/" plus a slash would match
        // nothing. An empty path also falls to "/" when that is among the roots.
        const bool inside = p == r || r == QLatin1String("/") || p.startsWith(r + QLatin1Char('/'));
        if (inside && r.size() > best.size()) best = r;
    }
    return best;
}

// ---------------------------------------------------------------------------------------
// Samples and the folder list

void SampleImage::setBorder(bool on) {
    // MarkSample calls this for all samples at each choice, so those whose state stays the same
    // are spared a repaint.
    if (border_ == on) return;
    border_ = on;
    update();
}

void SampleImage::paintEvent(QPaintEvent* e) {
    ImageControl::paintEvent(e);
    if (!border_) return;
    // A light line, so that the mark shows on the dark page behind the samples.
    QPainter painter(this);
    painter.setPen(QPen(QColor(235, 235, 235), 1));
    // A one pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the adjustment the right and bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("Dir1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    // Stops the user from folding branches. The expandAll call in fill still works.
    setItemsExpandable(false);
    setIndentation(10);
    setUniformRowHeights(true);
    setMouseTracking(true);
    // Mouse moves arrive at the viewport, and without tracking they would come only while a button
    // is held. The folder hint in Settings::eventFilter depends on them.
    viewport()->setMouseTracking(true);
    // Folders are opened by a double-click only: no branch marks to fold them.
    setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { open(item); });
}

// The chosen folder in path_ and the folder listed can differ: with keepUnreadable,
// "/data/runes/old" stays chosen while "/data" is listed if nothing below that opens. Without it
// an unreadable folder returns false and changes neither. An empty path is unreadable too.
bool FolderList::setPath(const QString& folder, bool keepUnreadable) {
    const QString p = FolderPath(folder);
    QString listed = p;
    if (!FolderReadable(p)) {
        if (!keepUnreadable) return false;
        // A folder that is gone or closed to us: list the nearest one above it that opens.
        listed = QString();
        for (QString up = p; !up.isEmpty();) {
            if (FolderReadable(up)) {
                listed = up;
                break;
            }
            const QString parent = QFileInfo(up).path();
            // The root is its own parent, so the climb ends here with nothing to list when even
            // the root cannot be read.
            if (parent == up) break;
            up = parent;
        }
    }
    fill(listed);
    // The list was filled again, which picks up new subfolders, but pathChanged is kept for a real
    // change of the chosen folder.
    if (p == path_) return true;
    path_ = p;
    emit pathChanged();
    return true;
}

// Rebuilds the whole tree as one branch of open folders, with the subfolders of the last one below
// it. All earlier items are deleted by clear.
void FolderList::fill(const QString& listed) {
    clear();
    if (listed.isEmpty()) return;
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The open folders from the root down, each inside the one above it.
    QStringList chain;
    // Walks upwards and prepends, so that the chain reads from the root down: "/a/b" gives "/",
    // "/a", "/a/b".
    for (QString up = listed;;) {
        chain.prepend(up);
        const QString parent = QFileInfo(up).path();
        if (parent == up || up == QLatin1String("/")) break;
        up = parent;
    }
    QTreeWidgetItem* parentItem = nullptr;
    for (const QString& folder : chain) {
        const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        item->setText(0, name);
        item->setIcon(0, openIcon);
        // The text holds just the last part of the name, so the full path is stored beside it for
        // open to read.
        item->setData(0, Qt::UserRole, folder);
        parentItem = item;
    }
    // From here parentItem is the innermost open folder. It cannot be null, since a path that is
    // not empty puts at least one entry in the chain. Hidden folders are left out, as the filter
    // does not ask for them.
    const QFileInfoList inside =
        QDir(listed).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : inside) {
        auto* item = new QTreeWidgetItem(parentItem);
        item->setText(0, info.fileName());
        item->setIcon(0, closedIcon);
        item->setData(0, Qt::UserRole, FolderPath(info.absoluteFilePath()));
    }
    expandAll();
    setCurrentItem(parentItem);
    // The open folder near the top, with the one above it still in sight.
    scrollToItem(parentItem->parent() ? parentItem->parent() : parentItem, QAbstractItemView::PositionAtTop);
}

// The path is copied out of the item before setPath runs, because filling the list deletes that
// item. An unreadable folder is refused and the list stays as it was.
void FolderList::open(QTreeWidgetItem* item) {
    if (!item) return;
    setPath(item->data(0, Qt::UserRole).toString());
}

void FolderList::keyPressEvent(QKeyEvent* e) {
    // Accepting the event keeps Enter from travelling on to the dialog, where it would press the
    // default button, OK, and close the window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (currentItem()) {
            open(currentItem());
            e->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// The window

Settings::Settings(PreferencesHost& host) : QDialog(host.DialogParent()), host_(host) {
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(FormFont());
    setFixedSize(TwipsToPixels(8670), TwipsToPixels(4500));
    Windows::Settings = this;

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(TwipsRect{75, 105, 6255, 3645}.toPixels());
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("General"));
    auto* appearance = new QWidget;
    appearance->setObjectName(QStringLiteral("Appearance"));
    SSTab1->addTab(general, QStringLiteral("&General"));
    // Appearance must stay the second page: SSTab1_Click and SSTab1_KeyUp recognise it by index 1.
    SSTab1->addTab(appearance, QStringLiteral("&Appearance"));
    // The tabs take the focus when clicked, so that digit keys reach them.
    SSTab1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    SSTab1->tabBar()->installEventFilter(this);

    Label1 = new LabelControl(QStringLiteral("Label1"), general);
    Label1->setText(QStringLiteral("Default Spread:"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceOnPage(Label1, {150, 525, 3120, 555});

    Combo1 = new QComboBox(general);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The box is editable so that it can show text that is not in its list. Typed text is not
    // added to the list, and ApplySteps checks it with IsSpreadName.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->addItems(AllSpreadNames());
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select Spread"));
    ButtonFace(Combo1);
    PlaceOnPage(Combo1, {1335, 675, 1800, 315});

    Label2 = new LabelControl(QStringLiteral("Label2"), general);
    Label2->setText(QStringLiteral("Default Save/Load Directory:"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceOnPage(Label2, {150, 1155, 2190, 330});

    Label4 = new LabelControl(QStringLiteral("Label4"), general);
    Label4->setText(QStringLiteral("DefDir"));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceOnPage(Label4, {2385, 1155, 3735, 810});

    Drive1 = new QComboBox(general);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // Each root is stored as item data as well as text. Drive and SetDrive work with the data.
    for (const QString& root : VolumeRoots()) {
        const QStorageInfo info(root);
        const QIcon icon = style()->standardIcon(
            root == FolderPath(QDir::homePath()) ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon);
        Drive1->addItem(icon, root, root);
    }
    // Adding the first entry selected it, so the selection is taken back until Form_Load picks the
    // volume.
    Drive1->setCurrentIndex(-1);
    ButtonFace(Drive1);
    PlaceOnPage(Drive1, {225, 1740, 1515, 315});

    Dir1 = new FolderList(general);
    {
        QPalette pal = Dir1->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        Dir1->setPalette(pal);
    }
    Dir1->viewport()->installEventFilter(this);
    PlaceOnPage(Dir1, {225, 2100, 3510, 1380});

    Picture1 = new ImageControl(QStringLiteral("Picture1"), appearance, false);
    PlaceOnPage(Picture1, {150, 510, 5910, 2925});
    for (int k = 0; k < StyleCount; ++k) {
        auto* sample = new SampleImage(QStringLiteral("Image3_%1").arg(k), Picture1);
        sample->setProperty("index", k);
        sample->setTwips(SampleLefts[k % SamplesPerRow], SampleTop(k / SamplesPerRow), 900, 1200);
        sample->setPicture(QPixmap(StylePicturePath(k, SampleState)));
        connect(sample, &ImageControl::clicked, this, [this, k] { Image3_Click(k); });
        connect(sample, &ImageControl::mouseMoved, this, [this, k] { Image3_MouseMove(k); });
        Image3[static_cast<std::size_t>(k)] = sample;
    }

    Image4 = new ImageControl(QStringLiteral("Image4"), this);
    Image4->setTwips(3645, 3900, 1005, 495);
    Image4->setPicture(QPixmap(QStringLiteral(":/pictures/prefs_background.png")));
    // Stays hidden: it holds the background picture that Form_Load hands to Picture1.
    Image4->hide();

    Label3 = new LabelControl(QStringLiteral("Label3"), this);
    Label3->setTwips(6540, 540, 1860, 2685);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5 = new LabelControl(QStringLiteral("Label5"), this);
    Label5->setTwips(6540, 3300, 1860, 465);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont nameFont = FormFont(8.25, true);
    Label5->setFont(nameFont);

    auto button = [this](const char* name, const QString& text, const TwipsRect& r) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r.toPixels());
        // With tracking on, the buttons report moves without a pressed mouse button, and the event
        // filter turns them into hints.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        return b;
    };
    Command1 = button("Command1", QStringLiteral("OK"), {60, 3930, 945, 360});
    Command2 = button("Command2", QStringLiteral("Cancel"), {1215, 3930, 945, 360});
    Command3 = button("Command3", QStringLiteral("Apply"), {2370, 3930, 945, 360});
    Command4 = button("Command4", QStringLiteral("Restore Defaults"), {4905, 3930, 1425, 360});
    Command1->setDefault(true);
    // Enter on one of these focused buttons then goes to the default button, OK, instead of
    // pressing the focused one.
    for (QPushButton* b : {Command2, Command3, Command4}) b->setAutoDefault(false);

    // The signals are connected once all controls exist and are filled. Filling Drive1 changes its
    // index, and Drive1_Change would then use Dir1 and Command3 before they were made.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &FolderList::pathChanged, this, &Settings::Dir1_Change);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    connect(Label1, &LabelControl::mouseMoved, this, [this] { SetHint(HintLabel1); });
    connect(Picture1, &ImageControl::mouseMoved, this, [this] { SetHint(HintPicture1); });
    connect(Command1, &QPushButton::clicked, this, &Settings::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Settings::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Settings::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Settings::Command4_Click);
}

Settings::~Settings() = default;

void Settings::PlaceOnPage(QWidget* w, const TwipsRect& r) {
    // A TwipsPlaced widget is also told its place in twips. For other widgets, such as the combo
    // boxes, the place is kept in pagePlaces_ alone.
    if (auto* placed = dynamic_cast<TwipsPlaced*>(w)) placed->setTwips(r);
    pagePlaces_.append({w, r});
    PlacePages();
}

void Settings::PlacePages() {
    // Places on a page count from the tab control's corner, above the tabs included.
    QWidget* page = SSTab1->widget(0);
    QPoint origin = page->mapTo(SSTab1, QPoint(0, 0));
    // Before the window is shown the tab control has not been laid out and the page may still
    // report the corner (0, 0). The height of the tab bar then serves as an estimate, which
    // showEvent replaces with the real position.
    if (!SSTab1->testAttribute(Qt::WA_WState_Visible) && origin.y() == 0)
        origin = QPoint(2, SSTab1->tabBar()->sizeHint().height() + 2);
    // Starts from the stored places, not from the current geometry, so repeated calls do not shift
    // anything further. With the page at (2, 24), a place at (10, 40) becomes (8, 16) on the page.
    for (const auto& [w, r] : pagePlaces_) w->setGeometry(r.toPixels().translated(-origin));
}

void Settings::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    PlacePages();
}

QString Settings::Drive() const { return Drive1->currentData().toString(); }

void Settings::SetDrive(const QString& root) {
    int i = Drive1->findData(root);
    // A root missing from the list, such as a volume mounted since the window was built, is added.
    // An empty root selects nothing. A changed index runs Drive1_Change, which moves the folder
    // list to that root.
    if (i < 0 && !root.isEmpty()) {
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), root, root);
        i = Drive1->count() - 1;
    }
    Drive1->setCurrentIndex(i);
}

QString Settings::Label3Text() const { return ToStoredText(Label3->text()); }
QString Settings::Label1Text() const { return ToStoredText(Label1->text()); }

int Settings::MarkedSample() const {
    for (int k = 0; k < StyleCount; ++k)
        if (Image3[static_cast<std::size_t>(k)]->border()) return k;
    return -1;
}

void Settings::SetHint(const QString& text) { Label3->setText(ToDisplayText(text)); }

void Settings::MarkSample(int k) {
    // An index outside the styles, such as -1, clears the mark from every sample.
    for (int i = 0; i < StyleCount; ++i) Image3[static_cast<std::size_t>(i)]->setBorder(i == k);
}

void Settings::Form_Load() {
    // Keeps Drive1_Change from showing its message while the controls are being filled.
    loading_ = true;
    move(static_cast<int>((ScreenWidth() / TwipsPerPixel - width()) / 2),
         static_cast<int>((ScreenHeight() / TwipsPerPixel - height()) / 2));
    const QString spread = host_.DefaultSpread();
    const QString folder = host_.DefaultSaveDirectory();
    Combo1->setEditText(spread);
    // The drive must be set before the folder: its change handler opens the root of the volume,
    // and in the reverse order that would replace the saved folder.
    SetDrive(VolumeHolding(folder, VolumeRoots()));
    // A folder that is gone stays the chosen one; the list shows the nearest one above it.
    Dir1->setPath(folder, true);
    Label4->setText(folder);
    // Read after the folder is set, since Dir1_Change may have moved the drive list. Drive1_Change
    // falls back on this value.
    OpeningDrive = Drive();
    Picture1->setPicture(Image4->picture());
    const int k = SettingsStore::ReadStyleIndex();
    MarkSample(k >= 0 && k < StyleCount ? k : -1);
    SetHint(HintLoad);
    Label1->setText(ToDisplayText(CrLf + QStringLiteral("Default Spread")));
    // Comes after the controls are filled, because the drive and folder handlers enable Apply
    // while that happens.
    Command3->setEnabled(false);
    loading_ = false;
}

void Settings::Combo1_Click() { Command3->setEnabled(true); }

void Settings::Drive1_Change() {
    // When the root cannot be opened, going back runs this handler again through SetDrive, so the
    // list ends at the root of the opening volume, not at the folder shown before. The comparison
    // with OpeningDrive stops the handler from calling itself again if that volume fails too.
    const QString drive = Drive();
    if (Dir1->setPath(drive)) {
        Command3->setEnabled(true);
        return;
    }
    // The volume cannot be read: back to the one the window opened on.
    if (!OpeningDrive.isEmpty() && drive != OpeningDrive) SetDrive(OpeningDrive);
    if (!loading_) ShowMessage(this, QStringLiteral("Drive is not Ready"));
}

void Settings::Dir1_Change() {
    Label4->setText(Dir1->path());
    Command3->setEnabled(true);
    // The drive list follows a folder opened on another volume, without a change of its own.
    const QString holder = VolumeHolding(Dir1->path(), VolumeRoots());
    const int i = Drive1->findData(holder);
    if (i >= 0 && i != Drive1->currentIndex()) {
        // Without the block, opening "/media/usb/runes" would select "/media/usb" in the drive
        // list, and Drive1_Change would then throw the folder list back to that root.
        const QSignalBlocker block(Drive1);
        Drive1->setCurrentIndex(i);
    }
}

void Settings::Image3_Click(int k) {
    MarkSample(k);
    // Changes the value in memory. The store and the pictures follow in ApplySteps, and reject
    // puts the stored value back.
    StyleIndex = static_cast<std::int16_t>(k);
    Command3->setEnabled(true);
}

void Settings::Image3_MouseMove(int k) {
    if (k >= 0 && k < StyleCount)
        Label5->setText(QLatin1String(StyleNames[static_cast<std::size_t>(k)].name));
}

void Settings::ShowStyleName() {
    if (StyleIndex >= 0 && StyleIndex < StyleCount)
        Label5->setText(QLatin1String(StyleNames[static_cast<std::size_t>(StyleIndex)].name));
}

void Settings::SSTab1_KeyUp(int keyCode, int /*shift*/) {
    if (SSTab1->currentIndex() != 1) return;
    ShowStyleName();
    const int style = StyleOfKeyCode(keyCode);
    // Another key leaves the style as it is. Key 5, code 53, selects style 4.
    if (style >= 0) StyleIndex = static_cast<std::int16_t>(style);
    MarkSample(StyleIndex);
    ShowStyleName();
    Command3->setEnabled(true);
}

void Settings::SSTab1_Click() {
    Label3->clear();
    Label5->clear();
    if (SSTab1->currentIndex() == 1) {
        SetHint(HintPicture1);
        ShowStyleName();
    }
}

void Settings::ApplySteps() {
    // Each of the three choices is compared with the value in force and handled only if it
    // differs, so applying twice does not reload the pictures needlessly.
    const QString text = Combo1->currentText();
    if (text != host_.DefaultSpread()) {
        // A name in other letters, or no spread at all, is refused without a word.
        if (IsSpreadName(text))
            host_.SetDefaultSpread(text);
        else
            Combo1->setEditText(host_.DefaultSpread());
        // Store and box take the name back from the host, so after a refused name both hold the
        // spread that is still in force.
        SettingsStore::Write(SettingsStore::KeyDefaultSpread, host_.DefaultSpread());
        Combo1->setEditText(host_.DefaultSpread());
    }
    // The list's path is in the form FolderPath gives, so a host folder written with a trailing
    // slash counts as different and is saved again without it.
    if (Dir1->path() != host_.DefaultSaveDirectory()) {
        host_.SetDefaultSaveDirectory(Dir1->path());
        SettingsStore::Write(SettingsStore::KeyDefaultSaveDirectory, host_.DefaultSaveDirectory());
    }
    // StyleIndex already holds the clicked style, so the store is what tells whether it is new.
    const int stored = SettingsStore::ReadStyleIndex();
    if (stored != StyleIndex) {
        SettingsStore::Write(SettingsStore::KeyRuneStyle, SettingsStore::FromNumber(StyleIndex));
        // Takes no argument, so StyleIndex and the store are both up to date before the call. The
        // host redraws after it, once the new pictures have been loaded.
        LoadPictureStyle();
        host_.RefreshSpreadPictures();
    }
}

void Settings::Command3_Click() {
    const WaitPointer wait;
    ApplySteps();
}

void Settings::Command1_Click() {
    {
        // The inner block ends before accept, so the normal pointer is back when the dialog
        // closes.
        const WaitPointer wait;
        ApplySteps();
    }
    accept();
}

void Settings::Command2_Click() { reject(); }

// Cancel, Escape and the close button all come through here. Spread and folder reach the host on
// Apply or OK, so the style index is what has to be undone. A style applied earlier is already in
// the store and therefore stays.
void Settings::reject() {
    StyleIndex = SettingsStore::ReadStyleIndex();
    QDialog::reject();
}

void Settings::Command4_Click() {
    const WaitPointer wait;
    // Unlike the other choices, the defaults take effect at once in both host and store, so a
    // later Cancel does not bring the old settings back.
    host_.RestoreDefaultPlacement();
    host_.SetDefaultSpread(SpreadNames::Odin);
    Combo1->setEditText(SpreadNames::Odin);
    Dir1->setPath(ProgramFolder(), true);
    // Read back from the list to get the cleaned form, the same one ApplySteps compares with. The
    // list accepts the program folder even if it cannot be read.
    const QString folder = Dir1->path();
    host_.SetDefaultSaveDirectory(folder);
    // Must come before the writes below, which it would otherwise erase. Window State, Window Left
    // and Window Top are not written again here.
    SettingsStore::DeleteSection();
    SettingsStore::Write(SettingsStore::KeyDefaultSpread, SpreadNames::Odin);
    SettingsStore::Write(SettingsStore::KeyWindowWidth, SettingsStore::FromNumber(MinimumWindowWidth));
    SettingsStore::Write(SettingsStore::KeyWindowHeight, SettingsStore::FromNumber(MinimumWindowHeight));
    SettingsStore::Write(SettingsStore::KeyDefaultSaveDirectory, folder);
    StyleIndex = 0;
    SettingsStore::Write(SettingsStore::KeyRuneStyle, QStringLiteral("0"));
    MarkSample(0);
    LoadPictureStyle();
    host_.RefreshSpreadPictures();
    Command3->setEnabled(true);
}

bool Settings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && watched == SSTab1->tabBar()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases, which are skipped so that one press counts once.
        // Returning false lets the tab bar handle the key as well.
        if (!key->isAutoRepeat())
            SSTab1_KeyUp(VirtualKeyCode(key), (key->modifiers() & Qt::ShiftModifier) ? 1 : 0);
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        if (watched == Dir1->viewport()) {
            SetHint(HintDir1);
        } else if (watched == Command1 || watched == Command2 || watched == Command3 || watched == Command4) {
            SetHint(watched == Command1   ? HintOK
                    : watched == Command2 ? HintCancel
                    : watched == Command3 ? HintApply
                                          : HintRestore);
            // Label5 names the style under the mouse, which no longer applies once the mouse is
            // over a button.
            Label5->clear();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog lives on the stack and keeps a reference to the host, so the host must outlast the
// call. Loading comes first, so the window opens with its values in place.
void OpenPreferences(PreferencesHost& host) {
    Settings settings(host);
    settings.Form_Load();
    Seams().runModal(&settings);
}

} // namespace tessivar
