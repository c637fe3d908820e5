// The per-user settings store: string values by key, numbers as decimal text.
#include "preferences/settingsstore.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

using namespace tessivar;

namespace {
const QString Absent = QStringLiteral("<absent>");
} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init() { SettingsStore::DeleteSection(); }

    void emptyStoreGivesDefaults() {
        for (const QString& key : SettingsStore::AllKeys) QCOMPARE(SettingsStore::Read(key, Absent), Absent);
        QCOMPARE(SettingsStore::ReadNumber(SettingsStore::KeyWindowWidth, 9420), 9420.0);
        QCOMPARE(SettingsStore::ReadInt16(SettingsStore::KeyRuneStyle, 0), std::int16_t(0));
    }

    void writeReplacesAndReadsBack() {
        SettingsStore::Write(SettingsStore::KeyDefaultSpread, QStringLiteral("Three Rune Spread"));
        SettingsStore::Write(SettingsStore::KeyDefaultSpread, QStringLiteral("Runic Cross"));
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyDefaultSpread, Absent), QStringLiteral("Runic Cross"));
        // Blanks inside keys and values are kept as they are.
        SettingsStore::Write(SettingsStore::KeyDefaultSaveDirectory, QStringLiteral("/home/a b/My Spreads "));
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyDefaultSaveDirectory, Absent),
                 QStringLiteral("/home/a b/My Spreads "));
    }

    void keptUnderApplicationAndSection() {
        SettingsStore::Write(SettingsStore::KeyRuneStyle, QStringLiteral("3"));
        const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/Tessivar/Tessivar 6.0.conf");
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("[Settings]"));
        QVERIFY(text.contains("Rune%20Style=3"));
    }

    void deleteSectionRemovesEveryKey() {
        for (const QString& key : SettingsStore::AllKeys) SettingsStore::Write(key, QStringLiteral("1"));
        SettingsStore::DeleteSection();
        for (const QString& key : SettingsStore::AllKeys) QCOMPARE(SettingsStore::Read(key, Absent), Absent);
        // Once more on the empty store: nothing to remove, nothing goes wrong.
        SettingsStore::DeleteSection();
        SettingsStore::Write(SettingsStore::KeyWindowWidth, QStringLiteral("9420"));
        QCOMPARE(SettingsStore::Read(SettingsStore::KeyWindowWidth, Absent), QStringLiteral("9420"));
    }

    // clang-format off
    void numbersRoundTrip_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 9420.0 << "9420";
        QTest::newRow("centred half") << 1882.5 << "1882.5";
        QTest::newRow("negative") << -15.0 << "-15";
        QTest::newRow("zero") << 0.0 << "0";
    }
    // clang-format on
    void numbersRoundTrip() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SettingsStore::FromNumber(value), text);
        SettingsStore::Write(SettingsStore::KeyWindowTop, SettingsStore::FromNumber(value));
        QCOMPARE(SettingsStore::ReadNumber(SettingsStore::KeyWindowTop, 777), value);
    }

    // clang-format off
    void notANumberReadsAsDefault_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("style");
        QTest::newRow("word") << "wide" << 9420.0 << 0;
        QTest::newRow("empty") << "" << 9420.0 << 0;
        QTest::newRow("trailing letters") << "12abc" << 9420.0 << 0;
        QTest::newRow("blanks around") << " 7 " << 7.0 << 7;
        QTest::newRow("too big for a style") << "70000" << 70000.0 << 0;
    }
    // clang-format on
    void notANumberReadsAsDefault() {
        QFETCH(QString, stored);
        QFETCH(double, number);
        QFETCH(int, style);
        SettingsStore::Write(SettingsStore::KeyWindowWidth, stored);
        SettingsStore::Write(SettingsStore::KeyRuneStyle, stored);
        QCOMPARE(SettingsStore::ReadNumber(SettingsStore::KeyWindowWidth, 9420), number);
        QCOMPARE(int(SettingsStore::ReadInt16(SettingsStore::KeyRuneStyle, 0)), style);
    }

    // A style index outside the ten styles is damage and reads as style 0.
    // clang-format off
    void styleIndexOutsideTheStyles_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("style");
        QTest::newRow("first") << "0" << 0;
        QTest::newRow("last") << "9" << 9;
        QTest::newRow("one past the last") << "10" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("far out") << "57" << 0;
        QTest::newRow("no number") << "granite" << 0;
    }
    // clang-format on
    void styleIndexOutsideTheStyles() {
        QFETCH(QString, stored);
        QFETCH(int, style);
        SettingsStore::Write(SettingsStore::KeyRuneStyle, stored);
        QCOMPARE(int(SettingsStore::ReadStyleIndex()), style);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
