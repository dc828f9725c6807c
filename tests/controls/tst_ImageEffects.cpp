#include <QtTest>

#include <QPainter>

#include "controls/ImageEffects.h"

namespace {
QImage disc(int size, int margin, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRect(margin, margin, size - 2 * margin, size - 2 * margin));
    return image;
}
} // namespace

class TestImageEffects : public QObject
{
    Q_OBJECT

private slots:
    void bevelLightsTopAndShadesBottom();
    void dropShadowSpreadsAndKeepsRatio();
    void glowReachesBeyondShape();
    void keepGreenOnly();
};

void TestImageEffects::bevelLightsTopAndShadesBottom()
{
    const QColor grey(128, 128, 128);
    QImage image = disc(100, 0, grey);
    ImageEffects::Bevel(image, 32, 90, Qt::white, 0.5, QColor(0x999999), 0.3, 32);
    const QColor top = image.pixelColor(50, 6);
    const QColor bottom = image.pixelColor(50, 94);
    QVERIFY2(top.red() > 150, qPrintable(top.name()));
    QVERIFY2(bottom.red() < 150 && bottom.red() >= 128, qPrintable(bottom.name()));
    QCOMPARE(image.pixelColor(50, 50), grey); // the middle is untouched
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);   // nothing outside the shape
}

void TestImageEffects::dropShadowSpreadsAndKeepsRatio()
{
    QImage image = disc(40, 12, Qt::white);
    image.setDevicePixelRatio(2);
    const QImage shadow = ImageEffects::DropShadow(image, Qt::black, 0.75, 8);
    QCOMPARE(shadow.devicePixelRatio(), 2.0);
    QCOMPARE(shadow.size(), image.size());
    QVERIFY(qAlpha(shadow.pixel(20, 20)) > 150 && qAlpha(shadow.pixel(20, 20)) <= 192);
    QVERIFY(qAlpha(shadow.pixel(20, 10)) > 0); // blurred past the edge
    QCOMPARE(qRed(shadow.pixel(20, 20)), 0);
}

void TestImageEffects::glowReachesBeyondShape()
{
    const QImage lit = ImageEffects::Glow(disc(40, 12, Qt::white), QColor(0, 255, 0), 6, 2);
    const QRgb halo = lit.pixel(20, 10);
    QVERIFY(qAlpha(halo) > 0);
    QCOMPARE(qRed(halo), 0);
    QCOMPARE(lit.pixelColor(20, 20), QColor(Qt::white)); // the shape on top of its glow
}

void TestImageEffects::keepGreenOnly()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgba(200, 180, 160, 255));
    ImageEffects::KeepGreenOnly(image);
    QCOMPARE(image.pixel(0, 0), qRgba(0, 180, 0, 255));
}

QTEST_GUILESS_MAIN(TestImageEffects)
#include "tst_ImageEffects.moc"
