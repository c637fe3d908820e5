#pragma once
// The help viewer: the program's help file in a window of its own, with its table of
// contents beside the page.
#include "preferences/chmfile.h"
#include "preferences/helpreading.h"

#include <QTextBrowser>
#include <QWidget>
#include <memory>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace tessivar {

// Pages of the help file are addressed as chm:/page.htm; links, pictures and style sheets
// of a page are found in the same file.
class ChmBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit ChmBrowser(QWidget* parent = nullptr);
    void setFile(const ChmFile* file) { file_ = file; }
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    const ChmFile* file_ = nullptr;
    QUrl page_; // the page being shown: what its relative links count from
};

// The address of a page of the help file, from its path inside the file.
QUrl ChmUrl(const QString& path);

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    ~HelpViewer() override;

    // The page's width at first.
    static constexpr int PageWidth = 640;

    // Shows a help file that has been read (see HelpReading).
    void setHelpFile(const QString& path, std::unique_ptr<ChmFile> chm);
    QString file() const { return path_; }
    void showDefaultTopic();
    void showPage(const QUrl& url);
    // The page on show, as a path inside the file ("/index.htm").
    QString currentPage() const;

    ChmBrowser* browser() const { return browser_; }
    QTreeWidget* contents() const { return contents_; }

private:
    void fillContents();
    void fitContents();
    void markContents(const QUrl& url);

    QString path_;
    std::unique_ptr<ChmFile> chm_;
    ChmBrowser* browser_ = nullptr;
    QSplitter* split_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* home_ = nullptr;
};

// Where the help file lies: the program's folder first, then the shared data folder of
// an installed program (../share/tessivar beside the program's folder). A build keeps a
// copy beside the program it builds.
QStringList HelpFileCandidates();
QString HelpFilePath();

// Shows the help file at its default topic. It returns at once: the file is read by the help
// reader meanwhile, and the viewer opens when the reading has come back whole. A missing file
// or one that cannot be read does nothing and says nothing.
void ShowHelpFile();
// The same for a given file.
void ShowHelpFileAt(const QString& path);
// The viewer on show, if any.
HelpViewer* OpenHelpViewer();
// Whether a help file is being read for the viewer.
bool HelpFileBeingRead();

} // namespace tessivar
