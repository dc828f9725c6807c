// The colours a menu in the theme colour draws with: every text on every
// part of it readable, whatever the theme colour and whatever the rule's
// text colour for it.

#include <QTest>

#include <cmath>

#include "controls/ThemeColor.h"

namespace {

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

// The usual relative luminance and contrast, worked out here.
double luminance(const QColor &c)
{
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestThemeColor : public QObject
{
    Q_OBJECT

private slots:
    void inkKeepsAReadableColourAndShadesAnother();
    void everyTextOfAGroundReads_data();
    void everyTextOfAGroundReads();
};

void TestThemeColor::inkKeepsAReadableColourAndShadesAnother()
{
    // Black on the default green (15.3:1) and light grey on navy stay.
    QCOMPARE(ThemeColor::Ink(rgb(0x000000), rgb(0x00FF00)), rgb(0x000000));
    QCOMPARE(ThemeColor::Ink(rgb(0xEEEEEE), rgb(0x000080)), rgb(0xEEEEEE));
    // The rule's black on pure blue (2.4:1) becomes a light grey.
    const QColor onBlue = ThemeColor::Ink(rgb(0x000000), rgb(0x0000FF));
    QVERIFY2(onBlue.red() == onBlue.green() && onBlue.green() == onBlue.blue() && ratio(onBlue, rgb(0x0000FF)) >= 4.5,
             qPrintable(onBlue.name()));
    // Its light grey on a bright red (4.3:1) a lighter one.
    const QColor onRed = ThemeColor::Ink(rgb(0xEEEEEE), rgb(0xE00000));
    QVERIFY2(onRed.red() > 0xEE && ratio(onRed, rgb(0xE00000)) >= 4.5, qPrintable(onRed.name()));
}

void TestThemeColor::everyTextOfAGroundReads_data()
{
    QTest::addColumn<QColor>("ground");
    for (QRgb c : {QRgb(0x00FF00), QRgb(0xF4F4EE), QRgb(0x101018), QRgb(0xE00000), QRgb(0x808080), QRgb(0x0000FF),
                   QRgb(0x4D4D4D), QRgb(0xFFFF00), QRgb(0xFF0000)})
        QTest::newRow(qPrintable(rgb(c).name())) << rgb(c);
}

void TestThemeColor::everyTextOfAGroundReads()
{
    QFETCH(QColor, ground);
    const QColor rule = rgb(ThemeColor::TextColorFor(ground.rgb() & 0xFFFFFF));
    const QPalette p = ThemeColor::GroundPalette(QPalette(), ground, rule);
    QCOMPARE(p.color(QPalette::Window), ground);
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        for (QPalette::ColorRole on : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            QVERIFY2(ratio(p.color(QPalette::Active, text), p.color(QPalette::Active, on)) >= 4.5,
                     qPrintable(QStringLiteral("%1 on %2").arg(p.color(text).name(), p.color(on).name())));
            QVERIFY2(ratio(p.color(QPalette::Disabled, text), p.color(QPalette::Disabled, on)) >= 3.0,
                     qPrintable(QStringLiteral("disabled %1 on %2")
                                    .arg(p.color(QPalette::Disabled, text).name(),
                                         p.color(QPalette::Disabled, on).name())));
        }
    }
    // A selection, and a tick in its box, read as well.
    QVERIFY(ratio(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)) >= 4.5);
    QVERIFY(ratio(p.color(QPalette::Highlight), p.color(QPalette::Base)) >= 3.0);
    // Disabled reads as disabled: fainter than the enabled text.
    QVERIFY(ratio(p.color(QPalette::Disabled, QPalette::Text), ground) < ratio(p.color(QPalette::Text), ground));
    // A field stands apart from the ground without losing any of its text's contrast.
    QVERIFY(ratio(p.color(QPalette::Text), p.color(QPalette::Base)) >= ratio(p.color(QPalette::Text), ground) - 0.01);
}

QTEST_MAIN(TestThemeColor)
#include "tst_ThemeColor.moc"
