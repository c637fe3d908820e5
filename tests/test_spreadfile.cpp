// The spread file: the bytes written, the description block, the reader's leeway and
// its failures, and writes that fail without harming an earlier file.
#include "records/spreadfile.h"
#include "test_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// The locale is passed to the functions under test explicitly, so the expected date and time texts
// hold whatever locale the machine running the test has.
const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);
const QDateTime FridayEvening(QDate(2008, 10, 17), QTime(21, 41, 7));

// Ends each line with CR LF, the last one included, so that joined results form a whole file
// without further separators.
QByteArray Lines(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* l : lines) out += QByteArray(l) + "\r\n";
    return out;
}

// The block's lines 8 to 13 of a file saved on that Friday evening.
QByteArray DateLines() {
    return Lines({"\"", "Rune Spread Cast on:", "      Friday, October 17, 2008", "      Time: 9:41:07 PM",
                  "", "Question:"});
}

// Builds the reading that most write tests share. The values mix one and two digits, and the fixed
// moment makes the bytes the same on each run.
SpreadFile ThreeRuneExample(const QString& question, const QString& description) {
    SpreadFile f;
    f.spreadName = QStringLiteral("Three Rune Spread");
    f.runes = {12, 27, 9, 40, 8, 21};
    f.description = BuildSpreadDescription(question, description, FridayEvening, UnitedStates);
    return f;
}

// Records 2 to 7 for the read rows, one value to a line. A row puts a name before them and, unless
// it stands for an earlier version, a description after them.
const QByteArray Runes = Lines({"1", "2", "3", "4", "5", "6"});

} // namespace

using RuneList = QList<int>;

// Qt Test runs each private slot as a test of its own and takes the rows for a test from the slot
// of the same name ending in _data. Writing is checked against bytes spelled out by hand and
// reading against hand-made input, so an error shared by writer and reader can't hide in a round
// trip.
class TestSpreadFile : public QObject {
    Q_OBJECT
private slots:
    // Pins the whole format with one reading: the name in quotes, six bare numbers, then the
    // quoted description with its own line ends inside. Reading the same bytes back must give the
    // same three fields.
    void workedExample() {
        const SpreadFile f =
            ThreeRuneExample(QStringLiteral("Will the new job suit me?"),
                             QStringLiteral("Cast after the interview.\r\nAsk again in a month."));
        QCOMPARE(f.description.size(), 196);
        const QByteArray expected =
            Lines({"\"Three Rune Spread\"", "12", "27", "9", "40", "8", "21"}) + DateLines() +
            Lines({"      Will the new job suit me?", "", "Description:", "      Cast after the interview.",
                   "Ask again in a month.\""});
        const QByteArray bytes = SpreadFileBytes(f);
        QCOMPARE(bytes, expected);
        QCOMPARE(bytes.size(), 243);

        const SpreadFileRead read = ParseSpreadFile(bytes);
        QVERIFY(read.ok);
        QVERIFY(!read.previousVersion);
        QCOMPARE(read.file.spreadName, f.spreadName);
        QCOMPARE(read.file.runes, f.runes);
        QCOMPARE(read.file.description, f.description);
    }

    // Cancel empties both boxes before saving, so both read "No Information Entered".
    void withoutDetails() {
        const QByteArray expected =
            Lines({"\"Three Rune Spread\"", "12", "27", "9", "40", "8", "21"}) + DateLines() +
            Lines({"      No Information Entered", "", "Description:", "      No Information Entered\""});
        // Null strings stand for the emptied boxes here. The placeholder gets the same indent of
        // six blanks as entered text.
        QCOMPARE(SpreadFileBytes(ThreeRuneExample(QString(), QString())), expected);
    }

    // clang-format off
    void descriptionBoxes_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("tail");
        // Only an empty box gets the placeholder. Three blanks entered as the question are kept
        // behind the six of the indent, which gives the nine in the expected line; a description
        // of one line end is kept likewise.
        QTest::newRow("blanks only are kept") << "   "
                                              << "\r\n"
                                              << "Question:\r\n         \r\n\r\nDescription:\r\n      \r\n";
        // The indent is put once before the whole text, not before each of its lines, so an
        // entered second line starts at the margin.
        QTest::newRow("later lines not indented")
            << "First line\r\nsecond line"
            << "x"
            << "Question:\r\n      First line\r\nsecond line\r\n\r\nDescription:\r\n      x";
    }
    // clang-format on
    void descriptionBoxes() {
        QFETCH(QString, question);
        QFETCH(QString, description);
        QFETCH(QString, tail);
        const QString block = BuildSpreadDescription(question, description, FridayEvening, UnitedStates);
        // The rows differ only in what follows "Question:", so each compares the end of the block;
        // the fixed start is checked once for all of them below.
        QVERIFY2(block.endsWith(tail), qPrintable(block));
        QVERIFY(block.startsWith(QStringLiteral("\r\nRune Spread Cast on:\r\n      ")));
    }

    // The time of day carries seconds but no time zone, in whatever form the locale has.
    // clang-format off
    void timeOfDay_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        // The blank before PM is an ordinary space. A locale table that used a no-break space
        // there would fail this row, and would also upset the byte count in workedExample.
        QTest::newRow("en_US") << UnitedStates << "9:41:07 PM";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "21:41:07";
        QTest::newRow("C") << QLocale::c() << "21:41:07";
    }
    // clang-format on
    void timeOfDay() {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(TimeOfDayText(FridayEvening.time(), locale), expected);
    }

    // A double quote ends a string when the file is read, so the writer turns each one inside a
    // text into a single quote. The round trip is therefore not exact: Odin"s comes back as
    // Odin's. The rune values are left unset and not compared.
    void quotesAndText() {
        SpreadFile f;
        f.spreadName = QStringLiteral("Odin\"s");
        f.description = QStringLiteral("say \"yes\", caf\u00e9");
        const QByteArray bytes = SpreadFileBytes(f);
        QVERIFY(bytes.startsWith("\"Odin's\"\r\n"));
        QVERIFY(bytes.endsWith("\"say 'yes', caf\xc3\xa9\"\r\n")); // UTF-8
        const SpreadFileRead read = ParseSpreadFile(bytes);
        QVERIFY(read.ok);
        QCOMPARE(read.file.spreadName, QStringLiteral("Odin's"));
        QCOMPARE(read.file.description, QStringLiteral("say 'yes', caf\u00e9"));
    }

    // clang-format off
    void read_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<RuneList>("runes");
        QTest::addColumn<QString>("description");
        const RuneList oneToSix{1, 2, 3, 4, 5, 6};
        const QString previous = PreviousVersionText;
        // Seven records and no eighth mark a file of the earlier version. The reader accepts it
        // and supplies PreviousVersionText as the description.
        QTest::newRow("earlier version")
            << QByteArray("\"Odins Rune\"\r\n" + Runes) << "Odins Rune" << oneToSix << previous;
        // The end of the file closes the sixth value just as a line end would, so the 6 still
        // counts.
        QTest::newRow("earlier version, no last line end")
            << QByteArray("\"Odins Rune\"\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6") << "Odins Rune" << oneToSix
            << previous;
        // Inside quotes, commas and line ends belong to the text; only the closing quote ends the
        // field.
        QTest::newRow("commas and line ends inside quotes")
            << QByteArray("\"Odins, Rune\"\r\n" + Runes + "\"a, b\r\nc,\r\n\"\r\n") << "Odins, Rune"
            << oneToSix << "a, b\r\nc,\r\n";
        // Outside quotes a comma separates fields as a line end does.
        QTest::newRow("fields on one line")
            << QByteArray("\"Runic Cross\",1,2,3,4,5,6,\"d\"\r\n") << "Runic Cross" << oneToSix << "d";
        // Blanks and tabs before a field are skipped, and whatever stands between a closing quote
        // and the line end is dropped.
        QTest::newRow("blanks before fields, text after a closing quote")
            << QByteArray("  \"Yes or No\" junk\r\n  1\r\n\t2\r\n3\r\n4\r\n5\r\n6\r\n   \"d\"\r\n")
            << "Yes or No" << oneToSix << "d";
        // A value is read as far as its digits go: 12abc gives 12 and 12.7 gives 12, cut and not
        // rounded. An empty line still uses up one record and gives 0. Both ends of the 16-bit
        // range, -32768 and 32767, are accepted.
        QTest::newRow("leading numbers, no number reads 0")
            << QByteArray("\"X\"\r\n12abc\r\n\r\nabc\r\n-32768\r\n+32767\r\n 12.7 \r\n\"d\"\r\n") << "X"
            << RuneList{12, 0, 0, -32768, 32767, 12} << "d";
        // Without quotes a string runs to the next comma or line end, so "plain, cut" yields only
        // "plain".
        QTest::newRow("unquoted strings")
            << QByteArray("Odins Rune\r\n" + Runes + "plain, cut\r\n") << "Odins Rune" << oneToSix << "plain";
        // The reader checks neither the name against the known spreads nor a value against the
        // runes; a caller that uses a value as an index has to check it first.
        QTest::newRow("a name of no spread, a value of 99")
            << QByteArray("\"My own spread\"\r\n99\r\n2\r\n3\r\n4\r\n5\r\n6\r\n\"d\"\r\n") << "My own spread"
            << RuneList{99, 2, 3, 4, 5, 6} << "d";
        QTest::newRow("line feeds only") << QByteArray("\"Odins Rune\"\n1\n2\n3\n4\n5\n6\n\"d\ne\"\n")
                                         << "Odins Rune" << oneToSix << "d\ne";
        // The 40000 would be a range error among the rune values. Behind the description it must
        // not matter.
        QTest::newRow("what follows record 8 is not read")
            << QByteArray("\"Odins Rune\"\r\n" + Runes + "\"d\"\r\n\"more\"\r\n40000\r\n") << "Odins Rune"
            << oneToSix << "d";
        // The line end makes record 8 present though empty, so the description is empty and
        // previousVersion stays false, unlike the rows that stop after the sixth value.
        QTest::newRow("an empty line for record 8")
            << QByteArray("\"Odins Rune\"\r\n" + Runes + "\r\n") << "Odins Rune" << oneToSix << "";
        // The byte e9 followed by a blank is not valid UTF-8, which makes the reader take the text
        // as Windows-1252. There 93 and 94 are curly quotes, and these don't end the field.
        QTest::newRow("Windows-1252")
            << QByteArray("\"Odins Rune\"\r\n" + Runes + "\"caf\xe9 \x93ok\x94\"\r\n") << "Odins Rune"
            << oneToSix << "caf\u00e9 \u201cok\u201d";
        // Only the mark at the very start of the file is dropped. The same three bytes inside the
        // description are text and come back as the character U+FEFF.
        QTest::newRow("UTF-8 behind a byte order mark")
            << QByteArray("\xef\xbb\xbf\"Odins Rune\"\r\n" + Runes + "\"\xef\xbb\xbf\"\r\n") << "Odins Rune"
            << oneToSix << QString(QChar(0xfeff));
        // The bytes e2 80 begin a three-byte letter that never ends. The text must still count as
        // UTF-8, with the broken letter left out, and the missing closing quote is accepted at the
        // end of the file.
        QTest::newRow("UTF-8 cut short inside its last letter")
            << QByteArray("\"Odins Rune\"\r\n" + Runes + "\"caf\xc3\xa9 \xe2\x80") << "Odins Rune" << oneToSix
            << "caf\u00e9 ";
        QTest::newRow("UTF-8") << QByteArray("\"Odins Rune\"\r\n" + Runes +
                                             "\"caf\xc3\xa9 \xe2\x80\x9cok\"\r\n")
                               << "Odins Rune" << oneToSix << "caf\u00e9 \u201cok";
    }
    // clang-format on
    void read() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(RuneList, runes);
        QFETCH(QString, description);
        const SpreadFileRead read = ParseSpreadFile(bytes);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.file.spreadName, name);
        QCOMPARE(RuneList(read.file.runes.begin(), read.file.runes.end()), runes);
        QCOMPARE(read.file.description, description);
        QCOMPARE(read.previousVersion, description == PreviousVersionText);
    }

    // clang-format off
    void readFailures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString range = QStringLiteral("A rune value lies outside -32768..32767.");
        const QString early = QStringLiteral("The file ends before the sixth rune value.");
        QTest::newRow("40000") << QByteArray("\"Odins Rune\"\r\n1\r\n40000\r\n3\r\n4\r\n5\r\n6\r\n\"d\"\r\n")
                               << range;
        QTest::newRow("-32769") << QByteArray("\"Odins Rune\"\r\n-32769\r\n2\r\n3\r\n4\r\n5\r\n6\r\n")
                                << range;
        // This number has 24 digits, too many even for 64 bits. It must be reported as out of
        // range and not wrap round to some accepted value.
        QTest::newRow("a long number")
            << QByteArray("\"X\"\r\n1\r\n2\r\n3\r\n4\r\n5\r\n123456789012345678901234\r\n") << range;
        QTest::newRow("ends after three values") << QByteArray("\"Odins Rune\"\r\n1\r\n2\r\n3\r\n") << early;
        // The blanks are skipped and then nothing is left, so the value is missing. An empty line
        // that has its line end would read as 0 instead.
        QTest::newRow("blanks in place of the sixth value")
            << QByteArray("\"Odins Rune\"\r\n1\r\n2\r\n3\r\n4\r\n5\r\n   ") << early;
        // Not even a name can be read here, yet the message is the one for missing rune values.
        QTest::newRow("empty file") << QByteArray() << early;
    }
    // clang-format on
    void readFailures() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const SpreadFileRead read = ParseSpreadFile(bytes);
        QVERIFY(!read.ok);
        QCOMPARE(read.error, error);
    }

    void fileRoundTrip() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A name without extension is written under exactly that name, replacing a longer file.
        const QString path = dir.filePath(QStringLiteral("reading"));
        // The reading written next is only 172 bytes long, so an overwrite that didn't cut the
        // file would leave a tail of x behind.
        QVERIFY(WriteBytes(path, QByteArray(1000, 'x')));
        const SpreadFile f = ThreeRuneExample(QStringLiteral("q"), QStringLiteral("d"));
        // An empty string means success; otherwise the result is the message for the user.
        QCOMPARE(WriteSpreadFile(path, f), QString());
        QCOMPARE(ReadAll(path), SpreadFileBytes(f));
        // The folder listing shows that no extension was added and that no temporary file stayed
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("reading")});
        const SpreadFileRead read = ReadSpreadFile(path);
        QVERIFY(read.ok);
        QCOMPARE(read.file.description, f.description);
    }

    void readMissingFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone.spd"));
        QFile probe(path);
        // The failed open is what fills errorString(), which then serves as the expected text,
        // whatever the system's language.
        QVERIFY(!probe.open(QIODevice::ReadOnly));
        const SpreadFileRead read = ReadSpreadFile(path);
        QVERIFY(!read.ok);
        QCOMPARE(read.error, probe.errorString()); // the system's own reason
    }

    void writeFailures() {
        QTemporaryDir dir;
        const SpreadFile f = ThreeRuneExample(QString(), QString());

        const QString missing = dir.filePath(QStringLiteral("no such folder/a.spd"));
        const QString error = WriteSpreadFile(missing, f);
        QVERIFY(error.contains(QDir::toNativeSeparators(missing)));
        // The message holds the path in its first part and the reason after the first CR LF;
        // section() from index 1 returns everything behind that break.
        QVERIFY(error.section(QStringLiteral("\r\n"), 1).size() > 0); // a reason follows
        QVERIFY(!QFile::exists(missing));

        const QString folder = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkdir(folder));
        // A folder under the target's name must give an error and must not be replaced by the
        // file.
        QVERIFY(!WriteSpreadFile(folder, f).isEmpty());
        QVERIFY(QFileInfo(folder).isDir());
    }

    void readOnlyTargetKept() {
#ifdef Q_OS_UNIX
        if (geteuid() == 0) QSKIP("the superuser may replace a read-only file");
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.spd"));
        QVERIFY(WriteBytes(path, "earlier"));
        // Only the file is made read-only; its folder stays writable. On Unix that is enough to
        // rename another file over it, so a writer that replaces by renaming has to respect the
        // file's own permission.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        QVERIFY(!WriteSpreadFile(path, ThreeRuneExample(QString(), QString())).isEmpty());
        QCOMPARE(ReadAll(path), QByteArray("earlier"));
    }

    // A write that breaks off half-way (here at a file size limit) leaves the earlier file whole.
    void interruptedWriteKeepsEarlierFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.spd"));
        const QByteArray earlier(400, 'e');
        QVERIFY(WriteBytes(path, earlier));
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Passing the size limit raises SIGXFSZ, which by default ends the process. Once it is
        // ignored, the write call fails with an error that the code under test can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit goes down, to 32 bytes, far less than a reading needs. The hard
        // limit stays, since an ordinary process can't raise it again.
        small.rlim_cur = 32;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString error = WriteSpreadFile(path, ThreeRuneExample(QString(), QString()));
        // Limit and handler go back before the checks on the result, because a failing QVERIFY
        // leaves the function at once and the tests after it would run under the small limit.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!error.isEmpty());
        QVERIFY(!error.contains(QStringLiteral("Unknown error")));
        QCOMPARE(ReadAll(path), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.spd")});
    }
};

// These tests need files and locales but no windows, so the main function makes a QCoreApplication
// and runs without a display.
QTEST_GUILESS_MAIN(TestSpreadFile)
#include "test_spreadfile.moc"
