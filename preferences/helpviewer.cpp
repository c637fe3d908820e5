#include "preferences/helpviewer.h"

#include "casting/controls.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextObjectInterface>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivar {

namespace {

const QString ChmScheme = QStringLiteral("chm");
// The bounds of a picture in a help page.
constexpr int MaxPictureSide = 4096;
constexpr int MaxPictureMegabytes = 64;

QPointer<HelpViewer> g_viewer;
// The reading under way for the viewer, if any.
QPointer<HelpReading> g_reading;

// The table of contents: a tree that knows how wide its longest title is, measured with its
// own font and indentation, however deep the title lies and whether or not its book is open.
class ContentsTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    // The width at which no title is cut: the widest item at its depth, the frame, and room
    // for the vertical scroll bar that opening the books brings.
    int titlesWidth() {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        int widest = 0;
        for (QTreeWidgetItemIterator it(this); *it; ++it) {
            int depth = rootIsDecorated() ? 1 : 0;
            for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
            const QModelIndex index = indexFromItem(*it);
            const int item = itemDelegateForIndex(index)->sizeHint(option, index).width();
            widest = std::max(widest, depth * indentation() + item);
        }
        return widest + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
};

// Adds the topics depth first; a null parent makes top-level rows of the tree. The address goes
// into UserRole, where the click handlers and markContents look for it. A topic without a local
// path gets a row with no address, which opens nothing.
void AddTopics(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<HelpTopic>& topics) {
    for (const HelpTopic& t : topics) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, t.name);
        if (!t.local.isEmpty()) item->setData(0, Qt::UserRole, ChmUrl(ChmPath(t.local)));
        const bool book = !t.children.empty();
        item->setIcon(0, tree->style()->standardIcon(book ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        AddTopics(item, tree, t.children);
    }
}

// A picture of the help file, decoded here within bounds; a blank one when it is not there,
// cannot be read or would be too large. The toolkit reads an image it cannot decode from
// the disk by its name, so it is never handed one.
QImage HelpPicture(const std::optional<QByteArray>& data) {
    if (data) {
        QBuffer buffer;
        buffer.setData(*data);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(MaxPictureMegabytes);
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= MaxPictureSide && size.height() <= MaxPictureSide) {
            const QImage picture = reader.read();
            if (!picture.isNull()) return picture;
        }
    }
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

QImage PictureOf(const QVariant& resource) {
    if (resource.typeId() == QMetaType::QImage) return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QByteArray) return HelpPicture(resource.toByteArray());
    return HelpPicture(std::nullopt);
}

} // namespace

// The pictures of a page, sized and drawn from what the help file holds. It stands in for
// the toolkit's own, which keeps what it loads by address whatever it was loaded for, and
// reads a picture that it cannot decode from the disk by its name.
class HelpPictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        const QTextImageFormat image = format.toImageFormat();
        const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
        QSizeF size(image.width(), image.height());
        if (hasWidth && hasHeight) return size;
        const QSizeF own = picture(doc, image).size();
        if (!hasWidth && !hasHeight) return own;
        // One side given: the other follows the picture's proportions.
        if (hasWidth) return QSizeF(size.width(), size.width() * own.height() / own.width());
        return QSizeF(size.height() * own.width() / own.height(), size.height());
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override {
        painter->drawImage(rect, picture(doc, format.toImageFormat()));
    }

private:
    static QImage picture(QTextDocument* doc, const QTextImageFormat& image) {
        return PictureOf(doc->resource(QTextDocument::ImageResource, QUrl(image.name())));
    }
};

QUrl ChmUrl(const QString& path) {
    QUrl url;
    url.setScheme(ChmScheme);
    // The fragment is split off because loadResource looks objects up by path alone: "/a.htm#top"
    // becomes path "/a.htm" and fragment "top". Passed whole to setPath, the "#top" would count as
    // part of the object's name.
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    url.setPath(hash < 0 ? path : path.left(hash));
    if (hash >= 0) url.setFragment(path.mid(hash + 1));
    return url;
}

ChmBrowser::ChmBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("HelpBrowser"));
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new HelpPictures(this));
    // Links inside the file are followed here and web pages go to the desktop's browser;
    // a link to anything else (a local file, mail, a script) does nothing.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        if (scheme == ChmScheme)
            setSource(url);
        else if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });
}

// Only what the help file holds is loaded. Every other address (a local file, a device, a
// FIFO, the program's own resources, a data: address, the web) gets nothing, and the answer
// is never void: for a void one the toolkit would look for the address itself, on the disk.
QVariant ChmBrowser::loadResource(int type, const QUrl& name) {
    QUrl url = name;
    if (url.isRelative()) url = (page_.isValid() ? page_ : source()).resolved(url);
    std::optional<QByteArray> data;
    if (file_ && url.scheme() == ChmScheme) data = file_->object(url.path());
    if (type == QTextDocument::ImageResource) return HelpPicture(data);
    return data.value_or(QByteArray());
}

void ChmBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    // Recorded before the base class loads the page, because loadResource runs during that load
    // and needs the new page as its base.
    page_ = name;
    QTextBrowser::doSetSource(name, type);
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    resize(880, 640);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* bar = new QHBoxLayout;
    auto tool = [this, bar](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    back_ = tool("Back", tr("Back"), QStyle::SP_ArrowBack);
    forward_ = tool("Forward", tr("Forward"), QStyle::SP_ArrowForward);
    home_ = tool("Home", tr("Home"), QStyle::SP_DirHomeIcon);
    bar->addStretch();
    layout->addLayout(bar);

    split_ = new QSplitter(Qt::Horizontal, this);
    contents_ = new ContentsTree(split_);
    contents_->setObjectName(QStringLiteral("HelpContents"));
    contents_->setHeaderHidden(true);
    contents_->setColumnCount(1);
    browser_ = new ChmBrowser(split_);
    split_->addWidget(contents_);
    split_->addWidget(browser_);
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    split_->setSizes({240, PageWidth});
    layout->addWidget(split_, 1);

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home_, &QToolButton::clicked, this, &HelpViewer::showDefaultTopic);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::markContents);
    connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QUrl url = item->data(0, Qt::UserRole).toUrl();
        if (url.isValid()) showPage(url);
    });
    connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QUrl url = item->data(0, Qt::UserRole).toUrl();
        if (url.isValid()) showPage(url);
    });
    // Closed from the keyboard as other viewers on the desktop are.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

HelpViewer::~HelpViewer() {
    // The browser holds pointers into the file until it goes.
    browser_->setFile(nullptr);
}

void HelpViewer::setHelpFile(const QString& path, std::unique_ptr<ChmFile> chm) {
    chm_ = std::move(chm);
    path_ = path;
    browser_->setFile(chm_.get());
    setWindowTitle(chm_->title().isEmpty() ? QStringLiteral("Tessivar Help") : chm_->title());
    fillContents();
    fitContents();
}

// The contents pane as wide as its longest title needs, the page as wide as before, and the
// window as wide as both, where the screen has the room.
void HelpViewer::fitContents() {
    if (contents_->isHidden()) return;
    const int titles = static_cast<ContentsTree*>(contents_)->titlesWidth();
    const QMargins margins = layout()->contentsMargins();
    int width = margins.left() + titles + split_->handleWidth() + PageWidth + margins.right();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    resize(width, height());
    split_->setSizes({titles, std::max(0, width - titles - split_->handleWidth())});
}

void HelpViewer::fillContents() {
    contents_->clear();
    if (!chm_ || chm_->contentsFile().isEmpty()) {
        contents_->hide();
        return;
    }
    const auto sitemap = chm_->object(chm_->contentsFile());
    const std::vector<HelpTopic> topics = sitemap ? ParseSitemap(*sitemap) : std::vector<HelpTopic>{};
    AddTopics(nullptr, contents_, topics);
    contents_->setVisible(!topics.empty());
    // Opens the top-level books only; deeper ones stay folded.
    contents_->expandToDepth(0);
}

void HelpViewer::showDefaultTopic() {
    if (!chm_ || chm_->defaultTopic().isEmpty()) return;
    showPage(ChmUrl(chm_->defaultTopic()));
}

void HelpViewer::showPage(const QUrl& url) { browser_->setSource(url); }

QString HelpViewer::currentPage() const { return browser_->source().path(); }

void HelpViewer::markContents(const QUrl& url) {
    const QString page = url.path();
    // Keeps the tree from signalling while its current row is set from the page.
    const QSignalBlocker block(contents_);
    const auto names = [&page](const QTreeWidgetItem* item) {
        return item->data(0, Qt::UserRole).toUrl().path().compare(page, Qt::CaseInsensitive) == 0;
    };
    // An entry chosen in the contents keeps its mark when another one names the same page.
    if (QTreeWidgetItem* current = contents_->currentItem())
        if (names(current)) return;
    // A book often opens on the page of its first topic: the topic is marked, not the book.
    QTreeWidgetItem* book = nullptr;
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        if (!names(*it)) continue;
        if ((*it)->childCount() == 0) {
            contents_->setCurrentItem(*it);
            return;
        }
        if (!book) book = *it;
    }
    // With no matching row, book is null and the mark is taken away.
    contents_->setCurrentItem(book);
}

QStringList HelpFileCandidates() {
    // For a program in /opt/bin the second candidate is cleaned from /opt/bin/../share/tessivar to
    // /opt/share/tessivar. HelpFilePath takes the first candidate that is a file.
    const QString folder = ProgramFolder();
    return {QDir(folder).filePath(QStringLiteral("Tessivar.chm")),
            QDir::cleanPath(folder + QStringLiteral("/../share/tessivar/Tessivar.chm"))};
}

QString HelpFilePath() {
    for (const QString& p : HelpFileCandidates())
        if (QFileInfo(p).isFile()) return p;
    return QString();
}

namespace {

// The viewer on show at its default topic, in front.
void Present(HelpViewer* viewer) {
    viewer->showDefaultTopic();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// A viewer of a file that has been read, centred on the screen.
void ShowViewer(const QString& path, std::unique_ptr<ChmFile> chm) {
    auto* viewer = new HelpViewer;
    viewer->setHelpFile(path, std::move(chm));
    if (g_viewer) g_viewer->close();
    g_viewer = viewer;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = viewer->frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        viewer->move(place.topLeft());
    }
    Present(viewer);
}

} // namespace

void ShowHelpFileAt(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    if (g_viewer && g_viewer->file() == path) {
        Present(g_viewer);
        return;
    }
    // Asked again while the file is being read: the answer is on its way.
    if (HelpFileBeingRead() && g_reading->helpFile() == path) return;
    delete g_reading.data();
    // The reading belongs to the application, which ends it should the program end first.
    auto* reading = new HelpReading(path, QCoreApplication::instance());
    g_reading = reading;
    QObject::connect(reading, &HelpReading::finished, reading, [reading, path] {
        std::unique_ptr<ChmFile> chm = reading->takeFile();
        reading->deleteLater();
        if (chm) ShowViewer(path, std::move(chm));
    });
    reading->start();
}

void ShowHelpFile() { ShowHelpFileAt(HelpFilePath()); }

HelpViewer* OpenHelpViewer() { return g_viewer.data(); }

bool HelpFileBeingRead() { return !g_reading.isNull() && !g_reading->isFinished(); }

} // namespace tessivar

#include "helpviewer.moc"
