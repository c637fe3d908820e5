// The pictures the program carries: every stone of every style in the form the program
// and other readers expect, and one style held at a time.
#include "catalogue/picturestyles.h"
#include "catalogue/shared.h"

#include <QFile>
#include <QPixmap>
#include <QtTest>

using namespace tessivar;

namespace {

// Filled by Inspect. An empty error means the walk reached the trailer; with an error set, the
// other fields hold what had been read up to that point.
struct GifFacts {
    QString error;
    int width = 0, height = 0, colours = 0, frames = 0;
    bool transparent = false;
};

// Walks the blocks of a GIF file.
GifFacts Inspect(const QByteArray& b) {
    GifFacts g;
    auto u8 = [&b](int i) { return static_cast<unsigned char>(b.at(i)); };
    if (!b.startsWith("GIF89a")) return g.error = "not GIF89a", g;
    g.width = u8(6) | (u8(7) << 8);
    g.height = u8(8) | (u8(9) << 8);
    const int flags = u8(10);
    if (!(flags & 0x80)) return g.error = "no global colour table", g;
    // The low three bits n of the flags mean 2^(n+1) colours, so 6 gives 128. The table follows 13
    // bytes of header and screen descriptor: with 128 colours the first block is at 13 + 384 =
    // 397.
    g.colours = 1 << ((flags & 7) + 1);
    int i = 13 + 3 * g.colours;
    // Data comes in runs of one length byte plus that many bytes, closed by a zero length. The
    // last ++i steps over that zero and leaves i on the next block's tag.
    auto skipSubBlocks = [&]() {
        while (i < b.size() && u8(i) != 0) i += u8(i) + 1;
        ++i;
    };
    while (i < b.size()) {
        const int tag = u8(i);
        if (tag == 0x3B) return g;
        if (tag == 0x21) {
            // In a graphic control extension (label 0xF9) the flags come after the introducer,
            // label and size bytes, at i + 3; bit 0 says that a transparent colour is in use.
            if (u8(i + 1) == 0xF9 && (u8(i + 3) & 1)) g.transparent = true;
            i += 2;
            skipSubBlocks();
        } else if (tag == 0x2C) {
            ++g.frames;
            const int local = u8(i + 9);
            i += 10;
            // A local colour table has to be skipped before the LZW data, or its colour bytes
            // would be read as block lengths.
            if (local & 0x80) i += 3 * (1 << ((local & 7) + 1));
            ++i; // LZW minimum code size
            skipSubBlocks();
        } else {
            return g.error = QStringLiteral("unknown block %1").arg(tag), g;
        }
    }
    g.error = "no trailer";
    return g;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void stones_data() {
        QTest::addColumn<int>("style");
        for (int k = 0; k < StyleCount; ++k) QTest::newRow(StyleNames[k].name) << k;
    }
    // clang-format on
    void stones() {
        QFETCH(int, style);
        for (int s = 0; s < RuneStateCount; ++s) {
            QFile f(StylePicturePath(style, s));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            const GifFacts g = Inspect(f.readAll());
            QVERIFY2(g.error.isEmpty(), qPrintable(f.fileName() + ": " + g.error));
            QCOMPARE(g.width, 120);
            QCOMPARE(g.height, 160);
            QCOMPARE(g.frames, 1);
            QVERIFY(g.colours >= 16 && g.colours <= 128);
            QVERIFY(g.transparent);
            // The window shows around the stone's rounded corners.
            const QImage image(f.fileName());
            // Decoding shows what Inspect cannot: the transparent colour really lies at the first
            // and last pixel, and the middle is opaque.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(119, 159)), 0);
            QCOMPARE(qAlpha(image.pixel(60, 80)), 255);
        }
    }

    void styleIndexOutsideTheTableLoadsNothing() {
        StyleIndex = 9;
        LoadPictureStyle();
        // The cache key changes when another pixmap is assigned, so an equal key means Image1[5]
        // was not replaced. Style 0 at the end must change it, which proves that a load would be
        // noticed.
        const qint64 before = Image1[5].cacheKey();
        QVERIFY(!Image1[5].isNull());
        for (int k : {10, -1}) {
            StyleIndex = static_cast<std::int16_t>(k);
            LoadPictureStyle();
            QCOMPARE(Image1[5].cacheKey(), before);
        }
        StyleIndex = 0;
        LoadPictureStyle();
        QVERIFY(Image1[5].cacheKey() != before);
        QCOMPARE(Image1[40].size(), QSize(120, 160));
    }

    // clang-format off
    void otherPictures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("splash") << ":/pictures/splash.png" << QSize(450, 360);
        QTest::newRow("tile") << ":/pictures/background.png" << QSize(280, 448);
        QTest::newRow("panel") << ":/pictures/readingpanel.png" << QSize(280, 380);
        QTest::newRow("about") << ":/pictures/about_background.png" << QSize(452, 362);
        QTest::newRow("glide 1") << ":/pictures/about_glide1.png" << QSize(126, 126);
        QTest::newRow("glide 2") << ":/pictures/about_glide2.png" << QSize(83, 87);
        QTest::newRow("preferences") << ":/pictures/prefs_background.png" << QSize(394, 195);
        QTest::newRow("icon") << ":/pictures/icon.png" << QSize(32, 32);
    }
    // clang-format on
    void otherPictures() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // A path that cannot be loaded gives a null image of size 0 x 0, so a missing picture
        // fails here too.
        QCOMPARE(QImage(path).size(), size);
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
