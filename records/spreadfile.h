#pragma once
// The saved spread file: eight records, each ended by CR LF. Record 1 is the spread's
// name in double quotes, records 2 to 7 are the runes of positions 0..5 as bare decimal
// integers, record 8 is the description block in double quotes. Files of the earlier
// version end after record 7.
//
// Nothing inside a quoted record is escaped, so a double quote in either text is written
// as an apostrophe; the reader never meets one inside a record.
//
// Text is written as UTF-8. A file whose bytes are not valid UTF-8 is read as
// Windows-1252, the code page that files of the earlier version were written in.
#include "catalogue/runetables.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <array>

namespace tessivar {

// What the file holds.
struct SpreadFile {
    QString spreadName;               // record 1, normally a spread name
    std::array<RuneState, 6> runes{}; // records 2..7
    QString description;              // record 8
};

// The description that takes the place of record 8 for a file of the earlier version.
inline const QString PreviousVersionText = QStringLiteral(
    "\r\nThis Rune Spread was saved with a Previous version of Tessivar.\r\n\r\n     No Information");

// The largest spread file the program writes or reads. A spread file holds a few hundred
// bytes and what the user wrote into the save dialog; 1 MiB is about a million typed
// characters, some five hundred pages, far beyond any description, while the reading panel
// still shows such a file at once. The same bound serves both ends: a save that would write
// more fails, so every file the program writes can be loaded again.
inline constexpr qsizetype MaxSpreadFileSize = 1024 * 1024;

// What an empty Question or Description box is written as.
inline const QString NoInformationEntered = QStringLiteral("No Information Entered");

// The date in the locale's long date form ("Friday, October 17, 2008").
QString LongDateText(const QDate& date, const QLocale& locale = QLocale::system());
// The time of day with hours, minutes and seconds in the locale's form ("9:41:07 PM"),
// without a time zone.
QString TimeOfDayText(const QTime& time, const QLocale& locale = QLocale::system());

// The block stored as record 8: when the spread was saved, the question and the
// description, each box's text as it stands or "No Information Entered" when empty.
// Both texts carry CR LF line breaks.
QString BuildSpreadDescription(const QString& question, const QString& description, const QDateTime& when,
                               const QLocale& locale = QLocale::system());

// The file's bytes, exactly as written.
QByteArray SpreadFileBytes(const SpreadFile& file);

// Creates or replaces the file at path. The bytes go to a temporary file beside it that
// takes the name only once it is complete, so a failed or interrupted write leaves an
// earlier file untouched; a file above MaxSpreadFileSize is not written at all. Only a plain
// file is replaced: a name that holds a folder, a pipe, a device or a socket is refused and
// left as it is. A symbolic link keeps pointing where it did; the file it names is replaced.
// Returns an empty string on success, otherwise a message that names the file and the reason.
QString WriteSpreadFile(const QString& path, const SpreadFile& file);

struct SpreadFileRead {
    bool ok = false;
    SpreadFile file;
    bool previousVersion = false; // the file ended after the sixth rune value
    QString error;                // why the read failed: the system's reason, or ours
};

// Reads the fields as written above, with some leeway:
// - a field ends at a comma or a line end (CR LF, CR or LF), except inside double quotes;
//   blanks in front of a field are skipped;
// - a quoted field runs to the next double quote and keeps commas and line ends; anything
//   between the closing quote and the next comma or line end is dropped; an unquoted field
//   runs to the next comma or line end;
// - a rune field reads its leading decimal number, optionally signed ("12abc" reads 12,
//   "12.7" reads 12); a field with no number ("abc", "") reads 0; a number outside
//   -32768..32767 fails the read;
// - the file must hold all six rune values; when it ends right after them, the description
//   is PreviousVersionText; whatever follows record 8 is ignored;
// - more than MaxSpreadFileSize bytes fail the read.
// Neither the spread name nor the rune values are checked against what the program knows.
SpreadFileRead ParseSpreadFile(const QByteArray& bytes);
SpreadFileRead ReadSpreadFile(const QString& path);

} // namespace tessivar
