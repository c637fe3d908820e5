#include "preferences/chmfile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <chm_lib.h>

namespace tessivar {

namespace {

// System record codes.
constexpr int ContentsFileCode = 0;
constexpr int DefaultTopicCode = 2;
constexpr int TitleCode = 3;

QString DecodeEntities(QString s) {
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

} // namespace

QString ChmPath(const QString& local) {
    QString p = local.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.startsWith(QLatin1Char('/'))) p.prepend(QLatin1Char('/'));
    return p;
}

ChmFile::ChmFile(const QString& path) {
    if (path.isEmpty()) return;
    file_ = chm_open(QFile::encodeName(path).constData());
    if (file_) readSystemRecord();
}

ChmFile::~ChmFile() {
    if (file_) chm_close(file_);
}

std::optional<QByteArray> ChmFile::object(const QString& path) const {
    if (!file_) return std::nullopt;
    chmUnitInfo unit{};
    const QByteArray name = path.toUtf8();
    if (chm_resolve_object(file_, name.constData(), &unit) != CHM_RESOLVE_SUCCESS) return std::nullopt;
    // Help files are small; anything claiming more than this is damaged.
    if (unit.length > 64u * 1024u * 1024u) return std::nullopt;
    QByteArray data(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    if (unit.length == 0) return data;
    const LONGINT64 got = chm_retrieve_object(file_, &unit, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              static_cast<LONGINT64>(unit.length));
    if (got <= 0) return std::nullopt;
    data.truncate(static_cast<qsizetype>(got));
    return data;
}

bool ChmFile::contains(const QString& path) const {
    if (!file_) return false;
    chmUnitInfo unit{};
    return chm_resolve_object(file_, path.toUtf8().constData(), &unit) == CHM_RESOLVE_SUCCESS;
}

void ChmFile::readSystemRecord() {
    const auto system = object(QStringLiteral("/#SYSTEM"));
    if (!system) return;
    const QByteArray& d = *system;
    // A version number, then records of a 16-bit code, a 16-bit length and the data.
    auto word = [&d](qsizetype at) {
        return static_cast<int>(static_cast<unsigned char>(d[at])) |
               (static_cast<int>(static_cast<unsigned char>(d[at + 1])) << 8);
    };
    for (qsizetype at = 4; at + 4 <= d.size();) {
        const int code = word(at);
        const int length = word(at + 2);
        at += 4;
        if (at + length > d.size()) break;
        QByteArray value = d.mid(at, length);
        const qsizetype nul = value.indexOf('\0');
        if (nul >= 0) value.truncate(nul);
        const QString text = QString::fromLatin1(value).trimmed();
        if (code == ContentsFileCode && !text.isEmpty()) contentsFile_ = ChmPath(text);
        if (code == DefaultTopicCode && !text.isEmpty()) defaultTopic_ = ChmPath(text);
        if (code == TitleCode) title_ = text;
        at += length;
    }
}

std::vector<HelpTopic> ParseSitemap(const QByteArray& sitemap) {
    static const QRegularExpression tag(QStringLiteral(R"re(<\s*(/?)\s*(ul|object|param)\b([^>]*)>)re"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(
        QStringLiteral(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"));
    const QString text = QString::fromUtf8(sitemap);
    std::vector<HelpTopic> root;
    std::vector<std::vector<HelpTopic>*> lists;
    bool inObject = false;
    bool sitemapObject = false;
    HelpTopic pending;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        QHash<QString, QString> attrs;
        for (auto a = attribute.globalMatch(m.captured(3)); a.hasNext();) {
            const auto am = a.next();
            const QString value = !am.captured(2).isNull()   ? am.captured(2)
                                  : !am.captured(3).isNull() ? am.captured(3)
                                                             : am.captured(4);
            attrs.insert(am.captured(1).toLower(), DecodeEntities(value));
        }
        if (name == QLatin1String("ul")) {
            if (!closing) {
                if (lists.empty())
                    lists.push_back(&root);
                else if (!lists.back()->empty())
                    lists.push_back(&lists.back()->back().children);
                else
                    lists.push_back(lists.back());
            } else if (!lists.empty()) {
                lists.pop_back();
            }
        } else if (name == QLatin1String("object")) {
            if (!closing) {
                inObject = true;
                sitemapObject = attrs.value(QStringLiteral("type"))
                                    .compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
                pending = HelpTopic{};
            } else if (inObject) {
                inObject = false;
                if (sitemapObject && !lists.empty() && !pending.name.isEmpty())
                    lists.back()->push_back(pending);
            }
        } else if (name == QLatin1String("param") && inObject) {
            const QString key = attrs.value(QStringLiteral("name")).toLower();
            if (key == QLatin1String("name") && pending.name.isEmpty())
                pending.name = attrs.value(QStringLiteral("value"));
            if (key == QLatin1String("local")) pending.local = attrs.value(QStringLiteral("value"));
        }
    }
    return root;
}

} // namespace tessivar
