#include <QtTest>

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include "utils/RichText.h"

class TestRichText : public QObject
{
    Q_OBJECT

private slots:
    void convertsFontTags_data();
    void convertsFontTags();
    void displayedSizeIsPixels();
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
