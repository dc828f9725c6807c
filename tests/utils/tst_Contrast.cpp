#include <QTest>

#include "utils/Contrast.h"

namespace {

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void ratioOfKnownPairs_data();
    void ratioOfKnownPairs();
    void largeText();
    void readableColourIsKept();
    void unreadableColourTakesTheNearestReadableShade_data();
    void unreadableColourTakesTheNearestReadableShade();
    void withNoReadableShadeTheBetterOfBlackAndWhite();
};

void TestContrast::ratioOfKnownPairs_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << rgb(0x000000) << rgb(0xFFFFFF) << 21.0;
    QTest::newRow("the same") << rgb(0x336699) << rgb(0x336699) << 1.0;
    QTest::newRow("the usual least grey on white") << rgb(0x767676) << rgb(0xFFFFFF) << 4.54;
    QTest::newRow("black on the default green") << rgb(0x000000) << rgb(0x00FF00) << 15.30;
    QTest::newRow("light grey on the default green") << rgb(0xE8E8E8) << rgb(0x00FF00) << 1.12;
    QTest::newRow("order does not matter") << rgb(0x00FF00) << rgb(0xE8E8E8) << 1.12;
}

void TestContrast::ratioOfKnownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(Contrast::Ratio(a, b) - ratio) < 0.01, qPrintable(QString::number(Contrast::Ratio(a, b))));
}

void TestContrast::largeText()
{
    QVERIFY(Contrast::IsLargeText(24, false));
    QVERIFY(!Contrast::IsLargeText(23.5, false));
    QVERIFY(Contrast::IsLargeText(18.7, true));
    QVERIFY(!Contrast::IsLargeText(18.7, false));
    QVERIFY(!Contrast::IsLargeText(18, true));
}

void TestContrast::readableColourIsKept()
{
    QCOMPARE(Contrast::ReadableShade(rgb(0x000000), rgb(0x00FF00)), rgb(0x000000));
    QCOMPARE(Contrast::ReadableShade(rgb(0xEEEEEE), rgb(0x000080)), rgb(0xEEEEEE));
    // Large text needs less.
    QCOMPARE(Contrast::ReadableShade(rgb(0x949494), rgb(0xFFFFFF), 3.0), rgb(0x949494));
}

void TestContrast::unreadableColourTakesTheNearestReadableShade_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<bool>("darker");
    QTest::newRow("light grey on green") << rgb(0xE8E8E8) << rgb(0x00FF00) << true;
    QTest::newRow("dark red on navy") << rgb(0x880000) << rgb(0x000080) << false;
    QTest::newRow("black on blue") << rgb(0x000000) << rgb(0x0000FF) << false;
    // On a ground from which both black and white read, the nearer way.
    QTest::newRow("dark grey, both ways open") << rgb(0x707070) << rgb(0x767676) << true;
    QTest::newRow("light grey, both ways open") << rgb(0x8C8C8C) << rgb(0x767676) << false;
}

void TestContrast::unreadableColourTakesTheNearestReadableShade()
{
    QFETCH(QColor, color);
    QFETCH(QColor, ground);
    QFETCH(bool, darker);
    const QColor shade = Contrast::ReadableShade(color, ground);
    QVERIFY2(Contrast::Ratio(shade, ground) >= 4.5, qPrintable(shade.name()));
    // A shade on the line from the colour to black or to white keeps the
    // colour's proportions (to black) or its distances to white (to white).
    const int r = color.red(), g = color.green(), b = color.blue();
    if (darker) {
        QVERIFY(shade.red() <= r && shade.green() <= g && shade.blue() <= b);
        // One step less dark would not read.
        const QColor lighter(qMin(255, shade.red() + 2), qMin(255, shade.green() + 2), qMin(255, shade.blue() + 2));
        QVERIFY2(Contrast::Ratio(lighter, ground) < 4.5 || shade == QColor(Qt::black), qPrintable(shade.name()));
    } else {
        QVERIFY(shade.red() >= r && shade.green() >= g && shade.blue() >= b);
        const QColor less(qMax(0, shade.red() - 2), qMax(0, shade.green() - 2), qMax(0, shade.blue() - 2));
        QVERIFY2(Contrast::Ratio(less, ground) < 4.5, qPrintable(shade.name()));
    }
    // Red stays the strongest channel of a red.
    if (color == rgb(0x880000))
        QVERIFY(shade.red() > shade.green() && shade.green() == shade.blue());
}

void TestContrast::withNoReadableShadeTheBetterOfBlackAndWhite()
{
    // On mid grey neither reaches 7:1; black reads better (5.3 against 3.9).
    QCOMPARE(Contrast::ReadableShade(rgb(0xFF0000), rgb(0x808080), 7.0), rgb(0x000000));
    QCOMPARE(Contrast::ReadableShade(rgb(0x808080), rgb(0x202020), 21.0), rgb(0xFFFFFF));
}

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_Contrast.moc"
