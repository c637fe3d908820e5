// The spread layout as arithmetic on twips.
#include "casting/spreadlayout.h"
#include "casting/windowplacement.h"

#include <QtTest>

using namespace tessivar;

// Checks exact positions and sizes computed from plain window dimensions, with no window created.
// The layout tests each start from the design places, let LayoutSpreads overwrite them for a given
// width and height, and look the results up by control name. One window size is checked control by
// control, while the table rows vary the size to reach the different limits on rune size. The
// placement test instead feeds a stored rectangle and a described desktop to ReadablePlacement, so
// the result does not depend on the screens of the machine running it.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void workedExample() {
        ControlPlaces p = DesignPlaces();
        LayoutSpreads(9420, 7035, p);
        // Returns a bool rather than asserting, so that the QVERIFY around each call reports the
        // line of the control that failed; the warning adds the rectangle actually found.
        auto check = [&p](const char* name, int left, int top, int width, int height) {
            const TwipsRect r = p.value(QString::fromLatin1(name));
            const TwipsRect want{left, top, width, height};
            if (!(r == want)) qWarning("%s: %d,%d %dx%d", name, r.left, r.top, r.width, r.height);
            return r == want;
        };
        QVERIFY(check("Picture1", 4800, 277, 4260, 5760));
        // The rune is centred on the panel's height: 277 + 5760 / 2 = 3157, and 1957 + 2400 / 2 =
        // 3157. The Three Rune row below shares that centre.
        QVERIFY(check("imgRune1", 1500, 1957, 1800, 2400));
        QCOMPARE(p["lblYesNo"].left, 287);
        // 100 twips under the rune: 1957 + 2400 + 100.
        QCOMPARE(p["lblYesNo"].top, 4457);
        QVERIFY(check("imgThrRuneAct", 200, 2433, 1114, 1448));
        QVERIFY(check("imgThrRuneChal", 1666, 2433, 1114, 1448));
        QVERIFY(check("imgThrRuneOvr", 3132, 2433, 1114, 1448));
        QCOMPARE(p["lblThrRuneOvr"].top, 3981);
        QVERIFY(check("imgThrLfFutLf", 195, 2171, 1164, 1552));
        QVERIFY(check("imgThrLfPresent", 1665, 2171, 1164, 1552));
        QVERIFY(check("imgThrLfBirth", 3135, 2171, 1164, 1552));
        QVERIFY(check("imgThrLfFutInc", 1665, 210, 1164, 1552));
        QVERIFY(check("imgThrLfPastInc", 1665, 4133, 1164, 1552));
        // These labels touch their runes with no gap: 2171 + 1552 = 3723.
        QCOMPARE(p["lblThrLfBirth"].top, 3723);
        QCOMPARE(p["lblThrLfFutInc"].top, 1762);
        QCOMPARE(p["lblThrLfPastInc"].top, 5685);
        QVERIFY(check("imgRcFuture", 285, 2526, 985, 1263));
        QVERIFY(check("imgRcPast", 3105, 2526, 985, 1263));
        QVERIFY(check("imgRcOut", 1695, 75, 985, 1263));
        QVERIFY(check("imgRcChal", 1695, 1616, 985, 1263));
        QVERIFY(check("imgRcNow", 1695, 3157, 985, 1263));
        QVERIFY(check("imgRcFound", 1695, 4698, 985, 1263));
        QVERIFY(check("lblRcFound", 1620, 5961, 1085, 270));
        const int tops[] = {60, 1299, 2538, 3777, 5016};
        const int fiveLabel[] = {517, 1756, 2995, 4234, 5473};
        // The rectification labels go beside the same five images, but from the second on they sit
        // higher than the five-rune ones: by 200, 300, 200 and 200.
        const int rectLabel[] = {517, 1556, 2695, 4034, 5273};
        const char* images[] = {"img5RuneOvr", "img5RuneChal", "img5RuneAct", "img5RuneSac", "img5RuneOut"};
        const char* five[] = {"lbl5RuneOvr", "lbl5RuneChal", "lbl5RuneAct", "lbl5RuneSac", "lbl5RuneOut"};
        for (int i = 0; i < 5; ++i) {
            QVERIFY(check(images[i], 1564, tops[i], 836, 1115));
            QCOMPARE(p[five[i]].left, 2500);
            QCOMPARE(p[five[i]].top, fiveLabel[i]);
            QCOMPARE(p[QStringLiteral("lblRectify%1").arg(i + 1)].top, rectLabel[i]);
            QCOMPARE(p[QStringLiteral("lblRectify%1").arg(i + 1)].width, 1650);
        }
    }

    // clang-format off
    void sizes_data() {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<QSize>("threeRune");
        QTest::addColumn<QSize>("threeLife");
        QTest::addColumn<QSize>("cross");
        QTest::addColumn<QSize>("five");
        // The Three Rune size equals the one at height 7035, so here the width limits it; the
        // extra height enlarges only the other spreads.
        QTest::newRow("9420x12000") << 9420 << 12000 << QSize(1114, 1448) << QSize(1370, 1781) << QSize(1310, 1703)
                                    << QSize(1506, 2008);
        // Both three-rune layouts reach the 1800 by 2400 ceiling, while the cross and the
        // five-rune column are still held back by the height.
        QTest::newRow("15480x11190") << 15480 << 11190 << QSize(1800, 2400) << QSize(1800, 2400)
                                     << QSize(1649, 2115) << QSize(1397, 1863);
        QTest::newRow("15480x12300") << 15480 << 12300 << QSize(1800, 2400) << QSize(1800, 2400)
                                     << QSize(1800, 2400) << QSize(1546, 2062);
        QTest::newRow("9420x19000") << 9420 << 19000 << QSize(1114, 1448) << QSize(1370, 1781) << QSize(1310, 1703)
                                    << QSize(2300, 2990);
    }
    // clang-format on
    void sizes() {
        QFETCH(int, W);
        QFETCH(int, H);
        ControlPlaces p = DesignPlaces();
        LayoutSpreads(W, H, p);
        auto size = [&p](const char* n) { return QSize(p[n].width, p[n].height); };
        QFETCH(QSize, threeRune);
        QFETCH(QSize, threeLife);
        QFETCH(QSize, cross);
        QFETCH(QSize, five);
        QCOMPARE(size("imgThrRuneOvr"), threeRune);
        QCOMPARE(size("imgThrLfBirth"), threeLife);
        QCOMPARE(size("imgRcOut"), cross);
        QCOMPARE(size("img5RuneOut"), five);
        QCOMPARE(size("imgRune1"), QSize(1800, 2400));
    }

    // The column's right edge stays at 2400 as the runes grow, so the left edge moves out: 894 +
    // 1506 = 2400, then 100 + 2300 = 2400. The second call reuses the places left by the first, so
    // a repeated layout must not build on earlier results.
    void fiveRuneLeftAtTallWindows() {
        ControlPlaces p = DesignPlaces();
        LayoutSpreads(9420, 12000, p);
        QCOMPARE(p["img5RuneOvr"].left, 894);
        LayoutSpreads(9420, 19000, p);
        QCOMPARE(p["img5RuneOvr"].left, 100);
    }

    // The stored window on a desktop of two screens side by side, 1920 and 1280 pixels wide.
    // clang-format off
    void storedPlacementOnTwoScreens_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("expLeft");
        QTest::addColumn<double>("expTop");
        QTest::addColumn<double>("expWidth");
        QTest::newRow("on the first") << 600.0 << 450.0 << 12000.0 << 600.0 << 450.0 << 12000.0;
        QTest::newRow("on the second") << 30000.0 << 450.0 << 12000.0 << 30000.0 << 450.0 << 12000.0;
        QTest::newRow("across both") << 25000.0 << 450.0 << 12000.0 << 25000.0 << 450.0 << 12000.0;
        // A left of 50000 lies past the desktop's right end at 48000, so both coordinates are
        // replaced by the centred ones, while the stored width is kept.
        QTest::newRow("beyond the second") << 50000.0 << 450.0 << 9420.0 << 9750.0 << 4927.5 << 9420.0;
        // 15500 would still be on the first screen, 16200 high, but is below the second, 15360
        // high: the corner is judged against the screens themselves, not their bounding box.
        QTest::newRow("below the shorter second") << 30000.0 << 15500.0 << 9420.0 << 9750.0 << 4927.5 << 9420.0;
        // One pixel (15 twips) over the available 48000 resets the width but keeps the position;
        // the next row shows that exactly 48000 is accepted.
        QTest::newRow("wider than both") << 600.0 << 450.0 << 48015.0 << 600.0 << 450.0 << 9420.0;
        QTest::newRow("as wide as both") << 0.0 << 450.0 << 48000.0 << 0.0 << 450.0 << 48000.0;
    }
    // clang-format on
    void storedPlacementOnTwoScreens() {
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, expLeft);
        QFETCH(double, expTop);
        QFETCH(double, expWidth);
        Desktop desktop;
        // In twips at 15 to the pixel: 1920 * 15 = 28800 and 1280 * 15 = 19200.
        desktop.screens = {QRectF(0, 0, 28800, 16200), QRectF(28800, 0, 19200, 15360)};
        desktop.available = QSizeF(48000, 15600);
        desktop.centred = QPointF((28800 - InitialWindowWidth) / 2, (16200 - InitialWindowHeight) / 2);
        const Placement p = ReadablePlacement({left, top, width, 7035}, desktop);
        // The inner parentheses keep the commas of the braces from splitting the macro's
        // arguments.
        QCOMPARE(p, (Placement{expLeft, expTop, expWidth, 7035}));
    }
};

QTEST_GUILESS_MAIN(TestLayout)
#include "test_layout.moc"
