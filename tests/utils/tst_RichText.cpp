#include <QtTest>

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

#include "utils/RichText.h"

class TestRichText : public QObject
{
    Q_OBJECT

private slots:
    void convertsFontTags_data();
    void convertsFontTags();
    void displayedSizeIsPixels();
    void colourThatDoesNotReadOnItsGroundIsShaded();
    void escapesMarkupInNames();
};

void TestRichText::convertsFontTags_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<double>("textScale");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain size") << "<font size='10'>Device Not Available</font>" << 1.0
                                << "<span style=\"font-size:10px\">Device Not Available</span>";
    QTest::newRow("plain size ignores the scale") << "<font size='20'><br/><b>Coming Soon</b></font> " << 2.0
                                                  << "<span style=\"font-size:20px\"><br/><b>Coming Soon</b></span> ";
    QTest::newRow("scaled size") << "<font size='8 * _ScalingText'>x</font>" << 1.5
                                 << "<span style=\"font-size:12px\">x</span>";
    QTest::newRow("double quotes and colour") << "<FONT size=\"9\" color=\"#FF0000\">r</FONT>" << 1.0
                                              << "<span style=\"font-size:9px;color:#FF0000\">r</span>";
    QTest::newRow("colour written 0x") << "<font color='0x00ff00'>g</font>" << 1.0
                                       << "<span style=\"color:#00ff00\">g</span>";
    QTest::newRow("odd colour dropped") << "<font color='red;background:url(x)'>g</font>" << 1.0
                                        << "<span>g</span>";
    QTest::newRow("size not a number") << "<font size='big'>x</font>" << 1.0 << "<span>x</span>";
    QTest::newRow("nested") << "<font size='16'>a<font size='10'>b</font>c</font>" << 1.0
                            << "<span style=\"font-size:16px\">a<span style=\"font-size:10px\">b</span>c</span>";
    QTest::newRow("stray closing tag") << "a</font>b" << 1.0 << "ab";
    QTest::newRow("no font tag") << "<b>Energy</b>: 1.00 kWh<br/>" << 1.0 << "<b>Energy</b>: 1.00 kWh<br/>";
}

void TestRichText::convertsFontTags()
{
    QFETCH(QString, html);
    QFETCH(double, textScale);
    QFETCH(QString, shown);
    QCOMPARE(RichText::ForDisplay(html, textScale), shown);
}

// "Sensor Not Installed" keeps its dark red on the default green and on white,
// and is lightened on a dark ground until it reads.
void TestRichText::colourThatDoesNotReadOnItsGroundIsShaded()
{
    const QString html = QStringLiteral("<b><font color='#880000'>Sensor Not Installed</font></b>");
    QCOMPARE(RichText::ForDisplay(html, 1, 0, QColor(0x00, 0xFF, 0x00)),
             QStringLiteral("<b><span style=\"color:#880000\">Sensor Not Installed</span></b>"));
    QCOMPARE(RichText::ForDisplay(html, 1, 0, QColor(0xFF, 0xFF, 0xFF)), RichText::ForDisplay(html));
    const QString onNavy = RichText::ForDisplay(html, 1, 0, QColor(0x10, 0x10, 0x18));
    const QRegularExpression colour(QStringLiteral("color:(#[0-9a-f]{6})"));
    const QRegularExpressionMatch m = colour.match(onNavy);
    QVERIFY2(m.hasMatch(), qPrintable(onNavy));
    const QColor shade = QColor::fromString(m.captured(1));
    // Still a red, lighter, and at least 4.5:1 on the navy (luminances by hand:
    // the ground's is 0.0055, so the red's must reach 0.1996).
    QVERIFY(shade.red() > 0x88 && shade.green() == shade.blue() && shade.green() < shade.red());
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(shade.red()) + 0.7152 * linear(shade.green()) + 0.0722 * linear(shade.blue());
    QVERIFY2(luminance >= 0.1996, qPrintable(QString::number(luminance)));
}

// Qt would show <font size='20'> at HTML size 7 (about 32 px); converted it
// is drawn at 20 pixels, and <font size='10'> at 10.
void TestRichText::displayedSizeIsPixels()
{
    for (int size : {10, 20}) {
        QTextDocument document;
        document.setHtml(RichText::ForDisplay(QStringLiteral("<font size='%1'>Hg</font>").arg(size)));
        const QTextCharFormat format = document.begin().begin().fragment().charFormat();
        QCOMPARE(format.font().pixelSize(), size);
    }
}

void TestRichText::escapesMarkupInNames()
{
    const QString name = QStringLiteral("<b>Shed</b> & \"Barn\"");
    const QString escaped = RichText::Escaped(name);
    QVERIFY(!escaped.contains(u'<'));
    QTextDocument document;
    document.setHtml(escaped);
    QCOMPARE(document.toPlainText(), name);
}

QTEST_MAIN(TestRichText)
#include "tst_RichText.moc"
