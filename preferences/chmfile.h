#pragma once
// Reading a compiled HTML help file: its pages, pictures and style sheets by path, the
// default topic, the title and the table of contents.
//
// A help file is outside input, and chmlib trusts what it reads: a damaged file makes it
// divide by zero, write past its buffers or ask for gigabytes. So the file is never opened
// by chmlib in the program's own process. The help reader (tessivar-help-reader, a program
// of its own beside this one, see helpreading.h) checks the file's structure (headers,
// directory chunks, the compression's control data and reset table, and every size chmlib
// would use), bounded, before chmlib sees a byte; then chmlib unpacks the objects there,
// under resource limits, and the reader hands them back in a bounded, framed stream. The
// program decodes that stream into a ChmFile: plain bytes in memory, chmlib long gone.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace tessivar {

class ChmFile {
public:
    // The file made of the objects that the help reader handed back; open when its default
    // topic is among them.
    static ChmFile FromObjects(QHash<QByteArray, QByteArray> objects);
    ChmFile(ChmFile&&) = default;
    ChmFile& operator=(ChmFile&&) = default;
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // True when the file was read whole and its default topic is there to show.
    bool isOpen() const { return open_; }
    // The object at an absolute path inside the file ("/index.htm"), or nothing. Paths
    // compare without regard to case, as in the file's own directory.
    std::optional<QByteArray> object(const QString& path) const;
    bool contains(const QString& path) const;

    // Facts kept in the file's system record, as absolute paths where they name a page.
    QString defaultTopic() const { return defaultTopic_; }
    QString contentsFile() const { return contentsFile_; }
    QString title() const { return title_; }

private:
    ChmFile() = default;
    void readSystemRecord();

    QHash<QByteArray, QByteArray> objects_; // by lower-case path
    bool open_ = false;
    QString defaultTopic_;
    QString contentsFile_;
    QString title_;
};

// The longest name of an object that chmlib takes (its CHM_MAX_PATHLEN).
constexpr int ChmMaxNameBytes = 512;

// One object of a help file, as its directory lists it.
struct ChmEntry {
    QByteArray name;
    quint64 section = 0; // 0 stored as it is, 1 compressed
    quint64 offset = 0;
    quint64 length = 0;
};

// The objects worth unpacking from a help file (its pages, pictures, style sheets, contents
// and system record), or nothing when anything chmlib would read is out of shape or out of
// bounds.
std::optional<std::vector<ChmEntry>> CheckChmStructure(const QByteArray& bytes);

// The stream in which the help reader hands the objects back, and its reader: nothing
// unless the stream is whole and every count and size in it is within bounds.
QByteArray EncodeHelpObjects(const std::vector<std::pair<QByteArray, QByteArray>>& objects);
std::optional<QHash<QByteArray, QByteArray>> DecodeHelpObjects(const QByteArray& stream);
// The most that a whole stream can take: a longer answer is no answer.
qint64 MaxHelpStreamBytes();
// The most that a help file may take on disk.
qint64 MaxHelpFileBytes();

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
