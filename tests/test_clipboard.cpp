// The text that "Copy Spread to Clipboard" puts on the clipboard, built without a window.
#include "records/clipboardtext.h"

#include <QtTest>

using namespace tessivar;

namespace {

using Runes = std::array<RuneState, RuneStateCount>;

// Positions not listed stay 0, which is itself a valid rune, so text for a position too many would
// show up in a comparison. The list may hold at most RuneStateCount values, since p is not
// checked.
Runes RunesOf(std::initializer_list<int> values) {
    Runes r{};
    int p = 0;
    for (int v : values) r[p++] = static_cast<RuneState>(v);
    return r;
}

// A rune block written out in full, independently of the code under test.
QString Block(int s) {
    // The call of arg with three strings replaces all markers in one pass, so a percent sign
    // inside a rune's text is not taken for another marker.
    return QStringLiteral("     %1 -  %2\r\n\r\n%3\r\n\r\n\r\n")
        .arg(RuneNames[s], RuneKeywords[s], RuneInterpretations[s]);
}

} // namespace

// The expected texts are assembled from literals and the rune tables, which are loaded once, and
// compared in full with what SpreadClipboardText returns for a caption and a set of runes. The
// caption chooses the layout: one rune without a heading, or a heading before each rune.
class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadRuneTables(); }

    void workedExample() {
        const QString text = SpreadClipboardText(QStringLiteral("Odins Rune"), RunesOf({12}));
        QCOMPARE(RuneInterpretations[12].size(), 256);
        QCOMPARE(text.size(), 300);
        QVERIFY(text.startsWith(QStringLiteral("Odins Rune\r\n\r\n     Jera -  Harvest\r\n\r\n")));
        QCOMPARE(text, QStringLiteral("Odins Rune\r\n\r\n     Jera -  Harvest\r\n\r\n") +
                           RuneInterpretations[12] + QStringLiteral("\r\n\r\n\r\n"));
    }

    // A reversed rune keeps its name unmarked; its keyword carries the mark. The answer of
    // "Yes or No" is not part of the text.
    // clang-format off
    void singleRuneSpreads_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("keywordLine");
        QTest::newRow("Odin reversed") << "Odins Rune" << 25 << "     Mannaz -  Self (Reversed)";
        // State 36 is the reversed form of 15, Berkana.
        QTest::newRow("Yes or No reversed") << "Yes or No" << 36 << "     Berkana -  Growth (Reversed)";
        QTest::newRow("Yes or No non-reversible") << "Yes or No" << 1 << "     Gebo -  Partnership";
    }
    // clang-format on
    void singleRuneSpreads() {
        QFETCH(QString, caption);
        QFETCH(int, state);
        QFETCH(QString, keywordLine);
        // Runes 3 and 4 fill the next two places and must not appear, as these spreads use the
        // first rune only.
        const QString text = SpreadClipboardText(caption, RunesOf({state, 3, 4}));
        QCOMPARE(text, caption + QStringLiteral("\r\n\r\n") + keywordLine + QStringLiteral("\r\n\r\n") +
                           RuneInterpretations[state] + QStringLiteral("\r\n\r\n\r\n"));
    }

    // clang-format off
    void multiPositionSpreads_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("positions");
        // In spite of its name this spread has five positions.
        QTest::newRow("Three Life") << "Three Life Spread"
                                    << QStringList{"Birth and Childhood", "Present", "Future in This Life",
                                                   "Past Incarnation", "Future Incarnation"};
        QTest::newRow("Three Rune") << "Three Rune Spread" << QStringList{"Overview", "Challenge", "Action"};
        QTest::newRow("Five Rune") << "Five Rune Spread"
                                   << QStringList{"Overview", "Challenge", "Action", "Sacrifice", "Outcome"};
        QTest::newRow("Runic Cross") << "Runic Cross" << QStringList{"Past",       "Now",       "Future",
                                                                     "Foundation", "Challenge", "Outcome"};
        QTest::newRow("Rectification")
            << "Rectification Spread"
            << QStringList{"Overview", "Thoughts", "Correction", "Expectations", "Knowledge"};
    }
    // clang-format on
    void multiPositionSpreads() {
        QFETCH(QString, caption);
        QFETCH(QStringList, positions);
        // The mix holds upright, reversed and non-reversible runes. The longest spread has six
        // positions, so the seventh value, 33, must never reach the text.
        const Runes runes = RunesOf({26, 12, 0, 40, 7, 19, 33});
        QString want = caption + QStringLiteral("\r\n\r\n");
        // Position names and runes go in step: the name at index p heads the rune at index p.
        for (int p = 0; p < positions.size(); ++p)
            want += positions[p] + QStringLiteral("\r\n\r\n") + Block(runes[p]);
        const QString text = SpreadClipboardText(caption, runes);
        QCOMPARE(text, want);
        QVERIFY(text.endsWith(QStringLiteral("\r\n\r\n\r\n")));
        // Every line end is CR LF.
        QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    }

    // A value that is no rune state keeps its position line but adds no block.
    void stateOutsideTable() {
        // 41 is the first value past the table and -1 lies below it; the valid 15 between them
        // shows that a bad value does not stop the positions after it.
        const QString three = SpreadClipboardText(QStringLiteral("Three Rune Spread"), RunesOf({41, 15, -1}));
        QCOMPARE(three, QStringLiteral("Three Rune Spread\r\n\r\nOverview\r\n\r\nChallenge\r\n\r\n") +
                            Block(15) + QStringLiteral("Action\r\n\r\n"));
        // A single-rune spread has no position line, so only the caption and its blank line
        // remain.
        QCOMPARE(SpreadClipboardText(QStringLiteral("Odins Rune"), RunesOf({32767})),
                 QStringLiteral("Odins Rune\r\n\r\n"));
    }

    // clang-format off
    void captionsThatNameNoSpread_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("initial") << "Tessivar";
        QTest::newRow("empty") << "";
        // Captions are matched exactly: a different case or a trailing blank already makes one
        // unknown.
        QTest::newRow("case differs") << "odins rune";
        QTest::newRow("trailing blank") << "Runic Cross ";
        QTest::newRow("loaded name") << "My own spread";
    }
    // clang-format on
    void captionsThatNameNoSpread() {
        QFETCH(QString, caption);
        // The runes are valid, so the empty result can come only from the caption.
        QVERIFY(SpreadClipboardText(caption, RunesOf({12, 1, 2})).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestClipboard)
#include "test_clipboard.moc"
