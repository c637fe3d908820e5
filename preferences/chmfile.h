#pragma once
// Reading a compiled HTML help file: its pages, pictures and style sheets by path, the
// default topic, the title and the table of contents.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct chmFile;

namespace tessivar {

class ChmFile {
public:
    explicit ChmFile(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // The object at an absolute path inside the file ("/index.htm"), or nothing.
    std::optional<QByteArray> object(const QString& path) const;
    bool contains(const QString& path) const;

    // Facts kept in the file's system record, as absolute paths where they name a page.
    QString defaultTopic() const { return defaultTopic_; }
    QString contentsFile() const { return contentsFile_; }
    QString title() const { return title_; }

private:
    void readSystemRecord();
    chmFile* file_ = nullptr;
    QString defaultTopic_;
    QString contentsFile_;
    QString title_;
};

// A page path inside the file in its absolute form: "index.htm" becomes "/index.htm".
QString ChmPath(const QString& local);

// One entry of the table of contents, with the entries under it.
struct HelpTopic {
    QString name;
    QString local; // the page, as written in the contents file
    std::vector<HelpTopic> children;
};

// The entries of a contents file (the sitemap of nested lists of objects).
std::vector<HelpTopic> ParseSitemap(const QByteArray& sitemap);

} // namespace tessivar
