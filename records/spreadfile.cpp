#include "records/spreadfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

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
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

QString OrNoInformation(const QString& text) {
    return text.isEmpty() ? NoInformationEntered : text;
}

// A quoted record cannot hold a double quote, so one that got into a text by any means
// (typed, pasted, or a name from elsewhere) is written as an apostrophe.
QString Quoted(QString text) {
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Reads the fields of a spread file one after another.
class FieldReader {
public:
    explicit FieldReader(const QString& text) : s_(text) {}

    bool atEnd() const { return pos_ >= s_.size(); }

    // The next field's text; false when the file ends before a field begins.
    bool next(QString& field) {
        while (!atEnd() && (s_[pos_] == QLatin1Char(' ') || s_[pos_] == QLatin1Char('\t')))
            ++pos_;
        if (atEnd()) return false;
        if (s_[pos_] == QLatin1Char('"')) {
            const qsizetype start = pos_ + 1;
            qsizetype end = s_.indexOf(QLatin1Char('"'), start);
            if (end < 0) end = s_.size();
            field = s_.mid(start, end - start);
            pos_ = end;
            if (!atEnd()) ++pos_;
            // Whatever stands between the closing quote and the delimiter is dropped.
            while (!atEnd() && !isDelimiter(s_[pos_]))
                ++pos_;
        } else {
            const qsizetype start = pos_;
            while (!atEnd() && !isDelimiter(s_[pos_]))
                ++pos_;
            field = s_.mid(start, pos_ - start);
        }
        skipDelimiter();
        return true;
    }

private:
    static bool isDelimiter(QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }
    void skipDelimiter() {
        if (atEnd()) return;
        const QChar c = s_[pos_++];
        if (c == QLatin1Char('\r') && !atEnd() && s_[pos_] == QLatin1Char('\n')) ++pos_;
    }

    const QString& s_;
    qsizetype pos_ = 0;
};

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
    for (RuneState r : file.runes)
        text += QString::number(r) + CrLf;
    text += Quoted(file.description) + CrLf;
    return text.toUtf8();
}

QString WriteSpreadFile(const QString& path, const SpreadFile& file) {
    const auto failed = [&path](const QString& reason) {
        return QStringLiteral("The Rune Spread could not be saved as \"%1\".\r\n%2")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    const QByteArray bytes = SpreadFileBytes(file);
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

QString DecodeSpreadText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder windows1252("windows-1252");
    if (windows1252.isValid()) return windows1252(bytes);
    return QString::fromLatin1(bytes);
}

SpreadFileRead ParseSpreadFile(const QByteArray& bytes) {
    SpreadFileRead result;
    const QString text = DecodeSpreadText(bytes);
    FieldReader reader(text);
    const QString endsEarly = QStringLiteral("The file ends before the sixth rune value.");
    QString field;
    if (!reader.next(field)) {
        result.error = endsEarly;
        return result;
    }
    result.file.spreadName = field;
    for (int p = 0; p < 6; ++p) {
        if (!reader.next(field)) {
            result.error = endsEarly;
            return result;
        }
        if (!ParseRuneValue(field, result.file.runes[p])) {
            result.error = QStringLiteral("A rune value lies outside -32768..32767.");
            return result;
        }
    }
    if (reader.atEnd()) {
        result.previousVersion = true;
        result.file.description = PreviousVersionText;
    } else if (reader.next(field)) {
        result.file.description = field;
    }
    result.ok = true;
    return result;
}

SpreadFileRead ReadSpreadFile(const QString& path) {
    QFile in(path);
    SpreadFileRead failed;
    // A pipe or a device would block the window or never end: only plain files are read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        failed.error = QStringLiteral("This is not a file that can be read as a Rune Spread.");
        return failed;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        failed.error = in.errorString();
        return failed;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        failed.error = in.errorString();
        return failed;
    }
    in.close();
    return ParseSpreadFile(bytes);
}

} // namespace tessivar
