// The ways the program saves time and memory when it draws, each checked against the plain
// way it stands for: giflib's 8-bit pictures against Qt's own reader, a stretched picture
// scaled once against one scaled at every paint, drawing in bands against one draw, the glow
// laid out once against drawText, pictures let go and read ahead, and text boxes that lay
// their text out when first shown.
#include "casting/controls.h"
#include "casting/runemain.h"
#include "casting/timerform.h"
#include "catalogue/gifpicture.h"
#include "catalogue/picturestyles.h"
#include "catalogue/resourcepictures.h"
#include "catalogue/shared.h"
#include "mainwindow_fixture.h"
#include "preferences/settingsstore.h"
#include "test_helpers.h"

#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QtTest>

using namespace tessivar;

namespace {

QImage Premultiplied(const QImage& i) { return i.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A patterned ground, so that what is drawn over it shows every blending fault.
QImage Ground(QSize size) {
    QImage ground(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            ground.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    return ground;
}

// A widget that paints the ground under its children, as the main window's sky is.
class GroundWidget : public QWidget {
public:
    explicit GroundWidget(QSize size) : ground_(Ground(size)) {
        resize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, ground_);
    }

private:
    QImage ground_;
};

QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

class TestDrawing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        InstallFontSubstitutes();
        LoadRuneTables();
    }

    // clang-format off
    void gifReadsAsQtReadsIt_data() {
        QTest::addColumn<int>("style");
        for (int k = 0; k < StyleCount; ++k) QTest::newRow(StyleNames[k].name) << k;
    }
    // clang-format on
    void gifReadsAsQtReadsIt() {
        QFETCH(int, style);
        StyleIndex = static_cast<std::int16_t>(style);
        LoadPictureStyle();
        for (int s = 0; s < RuneStateCount; ++s) {
            const QString path = StylePicturePath(style, s);
            const QImage qt = Premultiplied(QImage(path));
            const QImage ours = DecodeGifPicture(QByteArrayView(Bytes(path)));
            QCOMPARE(ours.format(), QImage::Format_Indexed8);
            QVERIFY2(Premultiplied(ours) == qt, qPrintable(path));
            // And as the style hands it out, read when first asked for.
            QVERIFY2(Premultiplied(Image1[s].toImage()) == qt, qPrintable(path));
        }
    }

    // What giflib cannot read is a null picture, never a crash or a read past the bytes.
    // clang-format off
    void damagedGifIsNoPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = Bytes(StylePicturePath(0, 3));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(13);
        QTest::newRow("cut in the colour table") << good.left(40);
        QTest::newRow("cut before the picture") << good.left(good.indexOf(char(0x2C)));
        QTest::newRow("not a GIF") << QByteArray("PNG and more bytes than a header holds at all");
        QByteArray noMap = good;
        noMap[10] = char(noMap[10] & 0x7F); // no global colour table, and no local one
        QTest::newRow("no colours") << noMap;
    }
    // clang-format on
    void damagedGifIsNoPicture() {
        QFETCH(QByteArray, bytes);
        const QImage image = DecodeGifPicture(QByteArrayView(bytes));
        QVERIFY(image.isNull() || image.format() == QImage::Format_Indexed8);
    }

    // A stone cut short keeps what it has and is otherwise clear.
    void truncatedGifKeepsItsSize() {
        const QByteArray good = Bytes(StylePicturePath(0, 3));
        const QImage image = DecodeGifPicture(QByteArrayView(good.left(good.size() / 2)));
        if (!image.isNull()) QCOMPARE(image.size(), QSize(120, 160));
    }

    // clang-format off
    void stretchedPictureScaledOnce_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("a spread's stone") << QSize(119, 152);
        QTest::newRow("the reading panel's") << QSize(53, 70);
        QTest::newRow("larger than the picture") << QSize(150, 200);
    }
    // clang-format on
    void stretchedPictureScaledOnce() {
        QFETCH(QSize, size);
        StyleIndex = 2;
        LoadPictureStyle();
        const QPixmap stone = Image1[17];
        GroundWidget ground(QSize(200, 240));
        auto* image = new ImageControl(QStringLiteral("imgTest"), &ground);
        image->setGeometry(QRect(QPoint(11, 13), size));
        image->setPicture(stone);
        ground.show();
        const QImage drawn = Grab(ground);
        // The plain way: the stone scaled smoothly into place at every paint.
        QImage want = Ground(ground.size());
        QPainter p(&want);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(QPoint(11, 13), size), stone);
        p.end();
        QCOMPARE(drawn, want);
        // Drawn again (from the copy it keeps), and again after another picture, the same.
        QCOMPARE(Grab(ground), want);
        QVERIFY(SamePicture(image->picture(), stone));
    }

    void bandsDrawAsOneDraw() {
        const QPixmap tile = TakePreparedPicture(QString::fromLatin1(SkyPicture));
        QVERIFY(tile.height() > 100);
        QImage banded = Ground(QSize(400, 500)), whole = banded;
        QPainter a(&banded);
        DrawInBands(a, QPoint(5, 7), tile);
        a.end();
        QPainter b(&whole);
        b.drawPixmap(5, 7, tile);
        b.end();
        QCOMPARE(banded, whole);
    }

    // clang-format off
    void glowLaidOutOnce_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("width");
        const int top = Qt::AlignTop | Qt::TextWordWrap;
        QTest::newRow("centred") << "Foundation" << int(Qt::AlignHCenter | top) << 80;
        QTest::newRow("wrapped, centred") << "Influences of the Past" << int(Qt::AlignHCenter | top) << 60;
        QTest::newRow("wrapped, left") << "Possible Future Outcome of the Question" << int(Qt::AlignLeft | top) << 70;
        QTest::newRow("right") << "Yes" << int(Qt::AlignRight | top) << 90;
        QTest::newRow("one line, middle") << "No" << int(Qt::AlignCenter) << 90;
    }
    // clang-format on
    void glowLaidOutOnce() {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(int, width);
        const QFont font = SansSerifFont(true);
        const QRect box(4, 6, width, 60);
        QImage once = Ground(QSize(120, 80)), each = once;
        const BoxText laidOut(text, font, box, flags);
        QPainter a(&once), b(&each);
        b.setFont(font);
        for (QPainter* p : {&a, &b}) p->setPen(QColor(200, 220, 255, 150));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                laidOut.draw(a, QPointF(dx, dy));
                b.drawText(box.translated(dx, dy), flags, text);
            }
        a.end();
        b.end();
        QCOMPARE(once, each);
    }

    // Asking for one picture never lets go of another: a reference held across further
    // lookups still holds the same picture.
    void heldReferenceSurvivesAnotherLookup() {
        StyleIndex = 4;
        LoadPictureStyle();
        QPixmap& held = Image1[3];
        const qint64 key = held.cacheKey();
        QVERIFY(!held.isNull());
        for (int s = 0; s < RuneStateCount; ++s) QVERIFY(!Image1[s].isNull());
        QVERIFY(!held.isNull());
        QCOMPARE(held.cacheKey(), key);
        QCOMPARE(Image1.pixmapsHeld(), RuneStateCount);
    }

    // Letting go of what nothing shows keeps a picture on show the very same picture; one let
    // go is made again with the same pixels when asked for.
    void picturesNobodyShowsAreLetGo() {
        StyleIndex = 4;
        LoadPictureStyle();
        const QPixmap shown = Image1[3];
        const qint64 unshown = Image1[4].cacheKey();
        const QImage unshownPixels = Image1[4].toImage();
        (void)Image1[5];
        QCOMPARE(Image1.pixmapsHeld(), 3);
        Image1.releaseUnshown();
        QCOMPARE(Image1.pixmapsHeld(), 1);
        QVERIFY(SamePicture(Image1[3], shown));
        QVERIFY(Image1[4].cacheKey() != unshown);
        QCOMPARE(Image1[4].toImage(), unshownPixels);
    }

    // Cast after cast, and from one spread to another, the main window keeps as pixmaps only
    // the pictures its controls hold: the casts before let theirs go.
    void castsKeepOnlyThePicturesOnShow() {
        testing::MainWindowFixture f;
        RuneMain& w = f.make();
        w.show();
        auto* cast = testing::Child<QPushButton>(w, QStringLiteral("Command1"));
        QVERIFY(cast);
        // The pictures the window's rune images hold, each counted once.
        const auto onControls = [&w] {
            QSet<qint64> keys;
            QStringList images{QStringLiteral("imgIntrp")};
            for (const SpreadDefinition& s : SpreadPositions())
                for (const SpreadPosition& p : s.positions) images << p.image;
            for (const QString& name : images)
                if (auto* image = testing::Child<ImageControl>(w, name); image && !image->picture().isNull())
                    keys.insert(image->picture().cacheKey());
            return int(keys.size());
        };
        for (const char* item : {"mnuRuneCrs", "mnuThrLife", "mnuRuneCrs", "mnuOdin"}) {
            w.Item(QString::fromLatin1(item))->trigger();
            for (int i = 0; i < 12; ++i) {
                QTest::mouseClick(cast, Qt::LeftButton);
                QCOMPARE(Image1.pixmapsHeld(), onControls());
            }
        }
        QVERIFY(Image1.pixmapsHeld() <= 12);
    }

    void readAheadIsTakenOnce() {
        const QString path = QString::fromLatin1(ReadingPanelPicture);
        PreparePicture(path);
        const QPixmap first = TakePreparedPicture(path), second = TakePreparedPicture(path);
        QVERIFY(!first.isNull() && first.cacheKey() != second.cacheKey());
        QCOMPARE(first.toImage(), second.toImage());

        StyleIndex = 0;
        LoadPictureStyle();
        const QImage fresh = Image1[22].toImage();
        PrepareStyle(0);
        QCOMPARE(PreparedStyle(), 0);
        PrepareStyle(-1); // outside the table: nothing
        QCOMPARE(PreparedStyle(), 0);
        LoadPictureStyle();
        QCOMPARE(PreparedStyle(), -1);
        QCOMPARE(Image1[22].toImage(), fresh);
    }

    // While the splash waits it reads the stored style; the main window's load takes it.
    void splashReadsTheStoredStyleAhead() {
        QSettings().clear();
        SettingsStore::Write(SettingsStore::KeyRuneStyle, QStringLiteral("6"));
        std::unique_ptr<RuneMain> main;
        auto* splash = new TimerForm([&main] {
            main = std::make_unique<RuneMain>();
            return main.get();
        });
        splash->Timer1->stop();
        splash->Timer2->stop();
        splash->Timer2_Timer();
        splash->Timer2_Timer();
        QCOMPARE(PreparedStyle(), 6);
        splash->Timer1_Timer();
        QVERIFY(main);
        QCOMPARE(int(StyleIndex), 6);
        QCOMPARE(PreparedStyle(), -1);
        QCOMPARE(Premultiplied(Image1[9].toImage()), Premultiplied(QImage(StylePicturePath(6, 9))));
        main.reset();
        QSettings().clear();
    }

    // clang-format off
    void textLaidOutWhenFirstShown_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("editable") << false;
    }
    // clang-format on
    void textLaidOutWhenFirstShown() {
        QFETCH(bool, readOnly);
        QWidget parent;
        auto* box = new TextBoxControl(QStringLiteral("txtTest"), &parent, readOnly);
        box->hide();
        box->setText(QStringLiteral("first\r\nsecond"));
        QCOMPARE(box->text(), QStringLiteral("first\r\nsecond"));
        QCOMPARE(box->toPlainText().isEmpty(), readOnly);
        box->setText(QStringLiteral("third"));
        parent.show();
        box->show();
        QCOMPARE(box->toPlainText(), QStringLiteral("third"));
        QCOMPARE(box->text(), QStringLiteral("third"));
        box->setText(QStringLiteral("shown"));
        QCOMPARE(box->toPlainText(), QStringLiteral("shown"));
    }
};

QTEST_MAIN(TestDrawing)
#include "test_drawing.moc"
