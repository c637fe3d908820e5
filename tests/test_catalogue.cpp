// The rune states, their tables and the cast.
#include "catalogue/cast.h"
#include "catalogue/shared.h"

#include <QtTest>
#include <set>

using namespace tessivar;

// The tables are loaded once for the whole run, and the shared state is reset before each test
// because flipping a rune writes to a global. Tests of the cast install a random source of their
// own through a global pointer and set it back to null before that local object goes away.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadRuneTables(); }
    void init() { ResetSharedState(); }

    // clang-format off
    void flip_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("flipped");
        // States 25 to 40 are the reversed forms of the 16 reversible runes, in the order of their
        // upright states. Since 1, 7 and 8 have no reversed form, 2 pairs with 26 and 9 with 31.
        const int pairs[][2] = {{0, 25}, {2, 26}, {6, 30}, {9, 31}, {11, 33}, {13, 34},
                                {17, 38}, {19, 39}, {20, 40}};
        for (auto [up, down] : pairs) {
            QTest::addRow("%d", up) << up << down;
            QTest::addRow("%d", down) << down << up;
        }
        // Non-reversible runes and values outside the table come back unchanged.
        for (int s : {1, 7, 8, 12, 18, 21, 22, 23, 24, -1, 41, 32767})
            QTest::addRow("same %d", s) << s << s;
    }
    // clang-format on
    void flip() {
        QFETCH(int, state);
        QFETCH(int, flipped);
        // No row expects 99, so the last check proves that the flip stored its result in MenuRune,
        // even where the state stayed the same.
        MenuRune = 99;
        RuneState s = static_cast<RuneState>(state);
        FlipRuneOrientation(s);
        QCOMPARE(int(s), flipped);
        QCOMPARE(int(MenuRune), flipped);
    }

    void flipTwiceIsIdentity() {
        for (int s = 0; s < RuneStateCount; ++s) {
            RuneState v = static_cast<RuneState>(s);
            FlipRuneOrientation(v);
            FlipRuneOrientation(v);
            QCOMPARE(int(v), s);
        }
    }

    // clang-format off
    void tables_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("length");
        const int lengths[] = {288, 239, 268, 304, 273, 207, 297, 342, 244, 231, 469, 182, 256, 320,
                               395, 280, 331, 258, 417, 483, 426, 322, 434, 499, 582, 256, 301, 241,
                               389, 298, 324, 506, 360, 210, 478, 297, 356, 310, 265, 320, 428};
        const char* names[] = {"Mannaz", "Gebo", "Ansuz", "Othila", "Uruz", "Perth", "Nauthiz", "Inguz", "Eihwaz",
                               "Algiz", "Fehu", "Wunjo", "Jera", "Kano", "Teiwaz", "Berkana", "Ehwaz", "Laguz",
                               "Hagalaz", "Raido", "Thurisaz", "Dagaz", "Isa", "Sowelu", "Odin"};
        const char* keywords[] = {"Self", "Partnership", "Signals", "Separation", "Strength", "Initiation",
                                  "Constraint", "Fertility", "Defense", "Protection", "Possessions", "Joy",
                                  "Harvest", "Opening", "Warrior", "Growth", "Movement", "Flow", "Disruption",
                                  "Journey", "Gateway", "Breakthrough", "Standstill", "Wholeness", "The Unknown"};
        const int reversible[] = {0, 2, 3, 4, 5, 6, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20};
        for (int s = 0; s < 25; ++s) QTest::addRow("%d", s) << s << names[s] << keywords[s] << lengths[s];
        // Each reversed state borrows the name and keyword of its upright rune but has a text of
        // its own. For k = 7, state 32 belongs to upright 10: Fehu, "Possessions (Reversed)", 360
        // characters.
        for (int k = 0; k < 16; ++k)
            QTest::addRow("%d", 25 + k) << 25 + k << names[reversible[k]]
                                        << QString::fromLatin1(keywords[reversible[k]]) + " (Reversed)"
                                        << lengths[25 + k];
    }
    // clang-format on
    void tables() {
        QFETCH(int, state);
        QFETCH(QString, name);
        QFETCH(QString, keyword);
        QCOMPARE(RuneNames[state], name);
        QFETCH(int, length);
        QCOMPARE(RuneKeywords[state], keyword);
        QCOMPARE(RuneInterpretations[state].size(), length);
    }

    void interpretationsForm() {
        int total = 0;
        for (int s = 0; s < RuneStateCount; ++s) {
            const QString& t = RuneInterpretations[s];
            total += t.size();
            // Printable ASCII only, which also rules out line breaks and tabs inside a text.
            for (QChar c : t)
                QVERIFY2(c.unicode() >= 32 && c.unicode() <= 126, qPrintable(QString::number(s)));
            QVERIFY(!t.contains(QLatin1Char('"')));
            QVERIFY(!t.startsWith(QLatin1Char(' ')));
            QVERIFY(!t.endsWith(QLatin1Char(' ')));
        }
        // Equals the sum of the lengths listed in tables_data.
        QCOMPARE(total, 13686);
    }

    void castKeepsEveryRuneOnce() {
        ClockRandom random;
        SetCastRandomSource(&random);
        SpreadRunes runes{};
        // The same array goes into all 200 rounds, so a shuffle must also cope with what the round
        // before left in it.
        for (int round = 0; round < 200; ++round) {
            ShuffleRunes(runes);
            std::set<int> seen;
            for (int j = 0; j <= 24; ++j) {
                const int v = runes[j];
                // Reversed states are mapped back to upright ones, so that a rune present in both
                // orientations counts as a duplicate.
                const int upright = IsReversed(v) ? OtherOrientation(v) : v;
                QVERIFY(upright >= 0 && upright <= 24);
                // insert reports false for a value already seen. 25 different values within 0 to
                // 24 mean that no rune is missing either.
                QVERIFY(seen.insert(upright).second);
                if (IsNonReversible(upright)) QCOMPARE(v, upright);
            }
            for (int j = 25; j < RuneStateCount; ++j) QCOMPARE(int(runes[j]), 0);
        }
        // The source is a local object, and the global pointer would dangle after this function.
        SetCastRandomSource(nullptr);
    }

    void castWithZerosSwapsWithOneAndReversesAll() {
        SequenceRandom zeros({0.0});
        SetCastRandomSource(&zeros);
        SpreadRunes runes{};
        ShuffleRunes(runes);
        SetCastRandomSource(nullptr);
        // Every swap partner is 1: replay the swaps by hand.
        std::array<int, 25> expected{};
        for (int i = 0; i < 25; ++i) expected[i] = i;
        // Ten passes over 25 places make the 250 swaps counted at the end. The order matters,
        // because every swap goes through place 1.
        for (int pass = 0; pass < 10; ++pass)
            for (int j = 0; j < 25; ++j) std::swap(expected[j], expected[1]);
        for (int j = 0; j < 25; ++j) {
            const int v = expected[j];
            // A draw of 0.0 reverses each reversible rune, while the nine others keep their
            // upright state and use no draw.
            QCOMPARE(int(runes[j]), IsNonReversible(v) ? v : OtherOrientation(v));
        }
        // 250 swap draws, then one draw per reversible rune.
        QCOMPARE(zeros.draws(), 250 + 16);
    }

    void castWithOnesStaysInsideTheRunes() {
        // A source that returns 1.0 (rounding can produce it) must not reach element 25.
        SequenceRandom ones({1.0});
        SetCastRandomSource(&ones);
        SpreadRunes runes{};
        ShuffleRunes(runes);
        SetCastRandomSource(nullptr);
        // A partner index of 25 could carry a rune into this tail, which has to stay zero.
        for (int j = 25; j < RuneStateCount; ++j) QCOMPARE(int(runes[j]), 0);
        std::set<int> seen(runes.begin(), runes.begin() + 25);
        QCOMPARE(int(seen.size()), 25);
        ClockRandom clock;
        // Samples the clock source against its upper limit: Next must stay strictly below 1.0.
        for (int i = 0; i < 100000; ++i) QVERIFY(clock.Next() < 1.0);
    }

    void clearSpreadRunes() {
        SpreadRunes runes{};
        // A nonzero fill in all places, including those a cast leaves at zero, shows that the
        // whole array is cleared.
        runes.fill(7);
        ClearSpreadRunes(runes);
        for (auto v : runes) QCOMPARE(int(v), 0);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
