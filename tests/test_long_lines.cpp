// One enormous line: a spread file whose description is a single unbroken line as long as the
// reader takes shows at once, on the real main window from the command line and through
// File > Load Spread, and copies back exactly; a line pasted into the save dialog does not
// freeze it.
#include "mainwindow_fixture.h"
#include "records/runedescript.h"
#include "records/spreadfile.h"
#include "test_helpers.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QtTest>

using namespace tessivar;
using namespace tessivar::testing;

namespace {

// What the user waits for at most, from the file chosen to the text on screen.
constexpr qint64 ShowsWithinMs = 1000;

// One line without a single place where it may break, of the kind the row names, `bytes`
// long in UTF-8.
QString UnbrokenLine(const QString& kind, qsizetype bytes) {
    QString unit = QStringLiteral("x");
    if (kind == QLatin1String("letters under marks")) unit = QStringLiteral("x\u0301");
    if (kind == QLatin1String("three scripts")) unit = QStringLiteral("x\u05d0\u0628");
    if (kind == QLatin1String("faces")) unit = QStringLiteral("\U0001F600\u200d");
    if (kind == QLatin1String("tabs")) unit = QStringLiteral("\t");
    QString line;
    if (kind == QLatin1String("one letter under endless marks")) {
        line = QStringLiteral("x") + QString((bytes - 1) / 2, QChar(0x0301));
    } else {
        const qsizetype unitBytes = unit.toUtf8().size();
        line = unit.repeated(bytes / unitBytes);
    }
    return line + QString(bytes - line.toUtf8().size(), QLatin1Char('x'));
}

// A Runic Cross whose description is one unbroken line that makes the file exactly as large
// as the reader takes.
SpreadFile FullBoundFile(const QString& kind, const QString& name = SpreadNames::RunicCross) {
    SpreadFile file;
    file.spreadName = name;
    file.runes = {1, 2, 3, 4, 5, 6};
    file.description = UnbrokenLine(kind, MaxSpreadFileSize - SpreadFileBytes(file).size());
    return file;
}

void AddLineKinds() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"letters", "letters under marks", "three scripts", "faces", "tabs",
                             "one letter under endless marks"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Runs the steps and paints the window after them, so that every box on show is laid out:
// empty when that took less than the time, else how long it took.
QString SlowerThanAllowed(QWidget& window, const std::function<void()>& steps) {
    QElapsedTimer clock;
    clock.start();
    steps();
    (void)window.grab();
    return clock.elapsed() < ShowsWithinMs ? QString() : QStringLiteral("%1 ms").arg(clock.elapsed());
}

} // namespace

class TestLongLines : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Written(const SpreadFile& file, const QString& name) {
        const QString path = dir_.filePath(name);
        if (!WriteBytes(path, SpreadFileBytes(file))) return QString();
        return path;
    }

    // Whatever is on show in the description box, the whole file reads back from it: to its
    // end within the time, and copied by the keys, exactly.
    static void CheckDescriptionBox(RuneMain& w, const SpreadFile& file) {
        auto* box = Child<TextBoxControl>(w, QStringLiteral("txtSavedDescription"));
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), file.description);
        const QString slow =
            SlowerThanAllowed(w, [box] { QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier); });
        QVERIFY2(slow.isEmpty(), qPrintable(slow));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text() == ToDisplayText(file.description));
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Every piece is short and holds no long stretch without a break, and a cut falls where
    // the line breaks anyway: between words, or inside a stretch without any such place
    // between two whole characters; only one character longer than a stretch is cut inside,
    // between two code points.
    // clang-format off
    void piecesAreShortAndCutBetweenCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cutsFall");
        const QString words = QStringLiteral("Ask again in a month, ");
        const QString stretch = QString(LongestUnbrokenStretch + 1, QLatin1Char('x'));
        QTest::newRow("short lines") << QStringLiteral("one\ntwo\n").repeated(5000) << "nowhere";
        QTest::newRow("one stretch exactly") << QString(LongestUnbrokenStretch, QLatin1Char('x')) << "nowhere";
        QTest::newRow("one piece exactly") << (stretch.left(100) + QLatin1Char(' ')).repeated(LongestLaidOutPiece / 101) << "nowhere";
        QTest::newRow("one character more") << stretch << "between characters";
        QTest::newRow("words") << words.repeated(3000) << "between words";
        QTest::newRow("words after a short line") << QStringLiteral("Question:\n") + words.repeated(3000) << "between words";
        QTest::newRow("words around a stretch") << words + stretch.repeated(3) + QLatin1Char(' ') + words << "anywhere";
        QTest::newRow("letters under marks") << QStringLiteral("x\u0301\u0302").repeated(9000) << "between characters";
        QTest::newRow("faces") << QStringLiteral("\U0001F600").repeated(9000) << "between characters";
        QTest::newRow("one letter under endless marks") << QStringLiteral("x") + QString(20000, QChar(0x0301)) << "between code points";
    }
    // clang-format on
    void piecesAreShortAndCutBetweenCharacters() {
        QFETCH(QString, text);
        QFETCH(QString, cutsFall);
        const std::vector<qsizetype> breaks = PieceBreaks(text);
        QCOMPARE(breaks.empty(), cutsFall == QLatin1String("nowhere"));
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        QTextBoundaryFinder mayBreak(QTextBoundaryFinder::Line, text);
        qsizetype pieceStart = 0;
        qsizetype lastBreak = 0; // where the line may last break in the piece
        qsizetype b = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool lineEnd = i == text.size() || text[i] == QLatin1Char('\n');
            const bool cut = b < qsizetype(breaks.size()) && breaks[b] == i;
            QVERIFY2(i - lastBreak <= LongestUnbrokenStretch, qPrintable(QString::number(i)));
            mayBreak.setPosition(i);
            if (mayBreak.isAtBoundary()) lastBreak = i;
            if (cut) {
                ++b;
                QVERIFY(i > pieceStart);
                QVERIFY(!text[i].isLowSurrogate());
                if (cutsFall == QLatin1String("between words")) QCOMPARE(text[i - 1], QLatin1Char(' '));
                characters.setPosition(i);
                if (cutsFall != QLatin1String("between code points")) QVERIFY(characters.isAtBoundary());
            }
            if (cut || lineEnd) {
                QVERIFY2(i - pieceStart <= LongestLaidOutPiece, qPrintable(QString::number(i - pieceStart)));
                pieceStart = lineEnd ? i + 1 : i;
                lastBreak = pieceStart;
            }
        }
        QCOMPARE(b, qsizetype(breaks.size())); // every cut lies inside a line, in order
    }

    // The whole file from the command line, as the main window's load opens it, and through
    // File > Load Spread chosen with the keys, over a cast spread.
    void fullBoundLineFromTheCommandLine_data() { AddLineKinds(); }
    void fullBoundLineFromTheCommandLine() {
        QFETCH(QString, kind);
        const SpreadFile file = FullBoundFile(kind);
        const QString path = Written(file, QStringLiteral("command line.spd"));
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).size(), MaxSpreadFileSize);
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        w.SetCommandLine(path);
        const QString slow = SlowerThanAllowed(w, [&w] {
            w.Form_Load();
            w.showNormal();
            (void)QTest::qWaitForWindowExposed(&w);
        });
        QVERIFY2(slow.isEmpty(), qPrintable(slow));
        QVERIFY(w.isVisible());
        QCOMPARE(fx.messages, QStringList());
        QCOMPARE(w.Caption(), SpreadNames::RunicCross);
        CheckDescriptionBox(w, file);
    }

    void fullBoundLineThroughLoadSpread_data() { AddLineKinds(); }
    void fullBoundLineThroughLoadSpread() {
        QFETCH(QString, kind);
        const SpreadFile file = FullBoundFile(kind, SpreadNames::ThreeRune);
        const QString path = Written(file, QStringLiteral("load spread.spd"));
        QVERIFY(!path.isEmpty());
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        w.Form_Load();
        w.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(MainControls(w).Command1, Qt::LeftButton); // a cast on show
        fx.fileAnswers << path;
        QTest::keyClick(MainControls(w).Command1, Qt::Key_F, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // From Load Spread chosen to the spread on screen.
        const QString slow = SlowerThanAllowed(w, [menu] { QTest::keyClick(menu, Qt::Key_L); });
        QVERIFY2(slow.isEmpty(), qPrintable(slow));
        QCOMPARE(fx.fileRequests.size(), 1);
        QCOMPARE(fx.messages, QStringList());
        QCOMPARE(w.Caption(), SpreadNames::ThreeRune);
        CheckDescriptionBox(w, file);
    }

    // A selection that runs over the place where a line was cut copies the text as it is
    // in the file, with no line break of the box's own.
    void selectionOverACutCopiesTheFile() {
        QWidget parent;
        parent.resize(400, 500);
        auto* box = new TextBoxControl(QStringLiteral("txtLong"), &parent, true);
        box->setTwips(120, 105, 3990, 5505);
        const QString line =
            QStringLiteral("Cast after the interview, ask again in a month. ").repeated(1000);
        box->setText(line);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        // Down a line at a time until the selection holds more than a piece.
        while (box->textCursor().selectionEnd() <= LongestLaidOutPiece + 1)
            QTest::keyClick(box, Qt::Key_PageDown, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.size() > LongestLaidOutPiece);
        QVERIFY(!copied.contains(QLatin1Char('\n')));
        QVERIFY(line.startsWith(copied));
        QCOMPARE(box->text(), line);
    }

    // A line of the full bound pasted into the save dialog's Description box: the paste and
    // the next typed key each take less than the time, and the box holds what was pasted.
    void pastedIntoTheSaveDialog() {
        MainWindowFixture fx;
        RuneMain& w = fx.make();
        w.Form_Load();
        w.showNormal();
        QTest::mouseClick(MainControls(w).Command1, Qt::LeftButton);
        const QString line = UnbrokenLine(QStringLiteral("letters"), MaxSpreadFileSize);
        const bool opened = WithModal<RuneDescript>(w, QStringLiteral("mnuSave"), [&](RuneDescript& d) {
            auto* box = Child<TextBoxControl>(d, QStringLiteral("txtRuneDescription"));
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QGuiApplication::clipboard()->setText(line);
            QString slow =
                SlowerThanAllowed(d, [box] { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); });
            QVERIFY2(slow.isEmpty(), qPrintable(slow));
            slow = SlowerThanAllowed(d, [box] { QTest::keyClick(box, Qt::Key_Y); });
            QVERIFY2(slow.isEmpty(), qPrintable(slow));
            QVERIFY(box->text() == line + QLatin1Char('y'));
            d.reject();
        });
        QVERIFY(opened);
    }
};

QTEST_MAIN(TestLongLines)
#include "test_long_lines.moc"
