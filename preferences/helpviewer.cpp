#include "preferences/helpviewer.h"

#include "casting/controls.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace tessivar {

namespace {

const QString ChmScheme = QStringLiteral("chm");
QPointer<HelpViewer> g_viewer;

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

} // namespace

QUrl ChmUrl(const QString& path) {
    QUrl url;
    url.setScheme(ChmScheme);
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    url.setPath(hash < 0 ? path : path.left(hash));
    if (hash >= 0) url.setFragment(path.mid(hash + 1));
    return url;
}

ChmBrowser::ChmBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("HelpBrowser"));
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

QVariant ChmBrowser::loadResource(int type, const QUrl& name) {
    QUrl url = name;
    if (url.isRelative()) url = (page_.isValid() ? page_ : source()).resolved(url);
    if (url.scheme() != ChmScheme) return QTextBrowser::loadResource(type, url);
    if (!file_) return QVariant();
    const auto data = file_->object(url.path());
    if (!data) return QVariant();
    return *data;
}

void ChmBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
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

    auto* split = new QSplitter(Qt::Horizontal, this);
    contents_ = new QTreeWidget(split);
    contents_->setObjectName(QStringLiteral("HelpContents"));
    contents_->setHeaderHidden(true);
    contents_->setColumnCount(1);
    browser_ = new ChmBrowser(split);
    split->addWidget(contents_);
    split->addWidget(browser_);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 640});
    layout->addWidget(split, 1);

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

bool HelpViewer::open(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    auto chm = std::make_unique<ChmFile>(path);
    if (!chm->isOpen()) return false;
    chm_ = std::move(chm);
    path_ = path;
    browser_->setFile(chm_.get());
    setWindowTitle(chm_->title().isEmpty() ? QStringLiteral("Tessivar Help") : chm_->title());
    fillContents();
    return true;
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
    contents_->setCurrentItem(book);
}

QStringList HelpFileCandidates() {
    const QString folder = ProgramFolder();
    return {QDir(folder).filePath(QStringLiteral("Tessivar.chm")),
            QDir::cleanPath(folder + QStringLiteral("/../share/tessivar/Tessivar.chm"))};
}

QString HelpFilePath() {
    for (const QString& p : HelpFileCandidates())
        if (QFileInfo(p).isFile()) return p;
    return QString();
}

bool ShowHelpFileAt(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    if (!g_viewer || g_viewer->file() != path) {
        auto* viewer = new HelpViewer;
        if (!viewer->open(path)) {
            delete viewer;
            return false;
        }
        if (g_viewer) g_viewer->close();
        g_viewer = viewer;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect place = viewer->frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            viewer->move(place.topLeft());
        }
    }
    g_viewer->showDefaultTopic();
    g_viewer->show();
    g_viewer->raise();
    g_viewer->activateWindow();
    return true;
}

void ShowHelpFile() { ShowHelpFileAt(HelpFilePath()); }

HelpViewer* OpenHelpViewer() { return g_viewer.data(); }

} // namespace tessivar
