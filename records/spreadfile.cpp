#include "records/spreadfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <sys/stat.h>

namespace tessivar {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Indent = QStringLiteral("      "); // six blanks

// The locale's long time format without its time zone: the zone letters ("t") outside
// quoted literals go, with the blanks in front of them.
QString TimeFormatWithoutZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
        } else if (!quoted && c == QLatin1Char('t')) {
            while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

QString TooLargeToRead() {
    return QStringLiteral("The file is larger than the %1 MB a Rune Spread file may hold.")
        .arg(MaxSpreadFileSize / (1024 * 1024));
}

// What a name is when it is there and not a plain file (a link counts as what it names), in
// a few words for a message; empty for a plain file or a name that is free.
QString NotAPlainFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) return QString();
    if (info.isDir()) return QStringLiteral("a folder");
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISFIFO(st.st_mode)) return QStringLiteral("a pipe");
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("a device");
        if (S_ISSOCK(st.st_mode)) return QStringLiteral("a socket");
    }
    return QStringLiteral("not a plain file");
}

QString OrNoInformation(const QString& text) { return text.isEmpty() ? NoInformationEntered : text; }

// A quoted record cannot hold a double quote, so one that got into a text by any means
// (typed, pasted, or a name from elsewhere) is written as an apostrophe.
QString Quoted(QString text) {
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Reads the fields of a spread file one after another, on its bytes. Every byte that ends
// or quotes a field is ASCII, and in UTF-8 as in Windows-1252 an ASCII byte only ever stands
// for itself, so the fields are found before any text is decoded, and only the fields that
// are kept are decoded, each once.
class FieldReader {
public:
    explicit FieldReader(QByteArrayView bytes) : s_(bytes) {}

    bool atEnd() const { return pos_ >= s_.size(); }

    // The next field's bytes; false when the file ends before a field begins.
    bool next(QByteArrayView& field) {
        while (!atEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
        if (atEnd()) return false;
        if (s_[pos_] == '"') {
            const qsizetype start = pos_ + 1;
            qsizetype end = s_.indexOf('"', start);
            if (end < 0) end = s_.size();
            field = s_.sliced(start, end - start);
            pos_ = end;
            if (!atEnd()) ++pos_;
            // Whatever stands between the closing quote and the delimiter is dropped.
            while (!atEnd() && !isDelimiter(s_[pos_])) ++pos_;
        } else {
            const qsizetype start = pos_;
            while (!atEnd() && !isDelimiter(s_[pos_])) ++pos_;
            field = s_.sliced(start, pos_ - start);
        }
        skipDelimiter();
        return true;
    }

private:
    static bool isDelimiter(char c) { return c == ',' || c == '\r' || c == '\n'; }
    void skipDelimiter() {
        if (atEnd()) return;
        const char c = s_[pos_++];
        if (c == '\r' && !atEnd() && s_[pos_] == '\n') ++pos_;
    }

    QByteArrayView s_;
    qsizetype pos_ = 0;
};

// Turns a field's bytes into text: UTF-8 when the whole file is valid UTF-8, Windows-1252
// (the code page of the earlier version's files) otherwise.
class FieldDecoder {
public:
    explicit FieldDecoder(bool utf8)
        : decoder_(utf8 ? QStringDecoder(QStringDecoder::Utf8, Flags)
                        : QStringDecoder("windows-1252", Flags)) {}
    QString operator()(QByteArrayView field) {
        if (!decoder_.isValid()) return QString::fromLatin1(field);
        return decoder_.decode(field);
    }

private:
    // Each field on its own; a byte order mark inside the file stays text, as it always was.
    static constexpr QStringDecoder::Flags Flags =
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder decoder_;
};

// Whether the bytes read as UTF-8, checked without decoding them. A file cut short inside its
// last character counts as UTF-8 too, and that unfinished character is dropped from text.
bool ReadsAsUtf8(QByteArrayView& text) {
    if (text.isValidUtf8()) return true;
    for (qsizetype tail = 1; tail <= 3 && tail <= text.size(); ++tail) {
        const auto lead = static_cast<unsigned char>(text[text.size() - tail]);
        if (lead >= 0x80 && lead < 0xC0) continue; // a continuation byte: look further back
        int length = 0;                            // of the character this byte begins
        if (lead >= 0xC2 && lead < 0xE0)
            length = 2;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3;
        else if (lead >= 0xF0 && lead < 0xF5)
            length = 4;
        if (length <= tail || !text.chopped(tail).isValidUtf8()) return false;
        text = text.chopped(tail);
        return true;
    }
    return false;
}

// The leading decimal number of a field, optionally signed; 0 when there is none.
// False when the number lies outside the 16-bit range.
bool ParseRuneValue(const QString& field, RuneState& value) {
    const QString t = field.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    long long magnitude = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
        magnitude = magnitude * 10 + (t[i].unicode() - '0');
        if (magnitude > 32768) return false;
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v > 32767) return false;
    value = static_cast<RuneState>(v);
    return true;
}

} // namespace

QString LongDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, QLocale::LongFormat);
}

QString TimeOfDayText(const QTime& time, const QLocale& locale) {
    return locale.toString(time, TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString BuildSpreadDescription(const QString& question, const QString& description, const QDateTime& when,
                               const QLocale& locale) {
    return CrLf + QStringLiteral("Rune Spread Cast on:") + CrLf + Indent + LongDateText(when.date(), locale) +
           CrLf + Indent + QStringLiteral("Time: ") + TimeOfDayText(when.time(), locale) + CrLf + CrLf +
           QStringLiteral("Question:") + CrLf + Indent + OrNoInformation(question) + CrLf + CrLf +
           QStringLiteral("Description:") + CrLf + Indent + OrNoInformation(description);
}

QByteArray SpreadFileBytes(const SpreadFile& file) {
    QString text = Quoted(file.spreadName) + CrLf;
    for (RuneState r : file.runes) text += QString::number(r) + CrLf;
    text += Quoted(file.description) + CrLf;
    return text.toUtf8();
}

QString WriteSpreadFile(const QString& path, const SpreadFile& file) {
    const auto failed = [&path](const QString& reason) {
        return QStringLiteral("The Rune Spread could not be saved as \"%1\".\r\n%2")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    const QByteArray bytes = SpreadFileBytes(file);
    // Nothing is written that could not be loaded again; an earlier file stays as it is.
    if (bytes.size() > MaxSpreadFileSize)
        return failed(QStringLiteral("With its question and description it would be larger than the %1 MB "
                                     "a Rune Spread file may hold.")
                          .arg(MaxSpreadFileSize / (1024 * 1024)));
    // The new file takes the name by a rename, which would put it in place of a pipe or a
    // device (as root, of /dev/null itself). Only a plain file is replaced; a link to one keeps
    // pointing where it did, and the file it names is replaced.
    const QString kind = NotAPlainFile(path);
    if (!kind.isEmpty())
        return failed(QStringLiteral("It is %1, not a plain file, and is left as it is.").arg(kind));
    QSaveFile out(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count; a buffered
    // QSaveFile can commit such a file cut short.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(out.errorString());
    if (out.write(bytes) != bytes.size()) {
        // A short write sets no error of its own.
        const QString reason = out.error() != QFileDevice::NoError
                                   ? out.errorString()
                                   : QStringLiteral("Not all of it could be written; the disk may be full.");
        out.cancelWriting();
        return failed(reason);
    }
    if (!out.commit()) return failed(out.errorString());
    return QString();
}

SpreadFileRead ParseSpreadFile(const QByteArray& bytes) {
    SpreadFileRead result;
    if (bytes.size() > MaxSpreadFileSize) {
        result.error = TooLargeToRead();
        return result;
    }
    QByteArrayView text(bytes);
    const bool utf8 = ReadsAsUtf8(text);
    // A UTF-8 byte order mark in front of the file is no part of the spread's name.
    if (utf8 && text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    FieldReader reader(text);
    FieldDecoder decode(utf8);
    const QString endsEarly = QStringLiteral("The file ends before the sixth rune value.");
    QByteArrayView field;
    if (!reader.next(field)) {
        result.error = endsEarly;
        return result;
    }
    result.file.spreadName = decode(field);
    for (int p = 0; p < 6; ++p) {
        if (!reader.next(field)) {
            result.error = endsEarly;
            return result;
        }
        if (!ParseRuneValue(decode(field), result.file.runes[p])) {
            result.error = QStringLiteral("A rune value lies outside -32768..32767.");
            return result;
        }
    }
    if (reader.atEnd()) {
        result.previousVersion = true;
        result.file.description = PreviousVersionText;
    } else if (reader.next(field)) {
        result.file.description = decode(field);
    }
    result.ok = true;
    return result;
}

SpreadFileRead ReadSpreadFile(const QString& path) {
    QFile in(path);
    SpreadFileRead failed;
    // A pipe or a device would block the window or never end: only plain files are read.
    const QFileInfo info(path);
    if (!NotAPlainFile(path).isEmpty() && !info.isDir()) {
        failed.error = QStringLiteral("This is not a file that can be read as a Rune Spread.");
        return failed;
    }
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        failed.error = in.errorString();
        return failed;
    }
    // A file above the bound is refused before it is read. The bytes are read straight into
    // one buffer of the file's size, and never more than one byte past the bound, in case
    // the file grows while it is read.
    const qint64 expected = in.size();
    if (expected > MaxSpreadFileSize) {
        failed.error = TooLargeToRead();
        return failed;
    }
    QByteArray bytes(expected + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > MaxSpreadFileSize) break;
            bytes.resize(std::min<qsizetype>(2 * have, MaxSpreadFileSize + 1));
        }
        const qint64 got = in.read(bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            failed.error = in.errorString();
            return failed;
        }
        if (got == 0) break;
        have += got;
    }
    in.close();
    bytes.truncate(have);
    return ParseSpreadFile(bytes);
}

} // namespace tessivar
