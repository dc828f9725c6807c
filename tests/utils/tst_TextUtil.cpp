#include <QtTest>

#include <QDir>
#include <QLabel>

#include "utils/TextUtil.h"

namespace {

constexpr qreal START_SIZE = 30;

void prepare(QLabel &label, int width, qreal size = START_SIZE)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    label.setFont(font);
    label.setFixedWidth(width);
}

// Width of the label's plain text in the label's own font, as drawn.
qreal drawnWidth(const QLabel &label, const QString &plain)
{
    return std::ceil(QFontMetricsF(label.font()).horizontalAdvance(plain));
}

void saveArtifact(QLabel &label, const QString &name)
{
    const QString dir = qEnvironmentVariable("VANTREL_TEST_ARTIFACTS");
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    label.grab().save(dir + QStringLiteral("/textutil-") + name + QStringLiteral(".png"));
}

} // namespace

class TestTextUtil : public QObject
{
    Q_OBJECT

private slots:
    void fitsAfterShrinkingInHalfSteps_data();
    void fitsAfterShrinkingInHalfSteps();
    void textThatFitsKeepsTheSize();
    void measuresWithTheLabelsFont();
    void startsAgainFromTheSizeTheCallerSets();
    void stopsAtTheSmallestSize_data();
    void stopsAtTheSmallestSize();
    void pixelSizedFontShrinksInPoints();
};

void TestTextUtil::fitsAfterShrinkingInHalfSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin"); // QLabel::margin, on both sides
    QTest::addColumn<int>("indent");

    QTest::newRow("twice too wide") << "Battery Shed West" << "Battery Shed West" << 200 << 0 << 0;
    QTest::newRow("html measured as shown") << "<b>Pump</b> House North" << "Pump House North" << 180 << 0 << 0;
    QTest::newRow("margins take room") << "Battery Shed West" << "Battery Shed West" << 200 << 12 << 0;
    QTest::newRow("indent takes room") << "Battery Shed West" << "Battery Shed West" << 200 << 0 << 30;
    QTest::newRow("line break counts as one line") << "North<br>Barn" << "North\nBarn" << 120 << 0 << 0;
}

void TestTextUtil::fitsAfterShrinkingInHalfSteps()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(int, width);
    QFETCH(int, margin);
    QFETCH(int, indent);

    QLabel label;
    prepare(label, width);
    label.setMargin(margin);
    label.setIndent(indent);
    const QString line = QString(plain).replace(u'\n', u' ');
    QVERIFY2(drawnWidth(label, line) + 2 * margin + indent > width, "fixture text must not fit at the start");

    TextUtil::constrainTextToWidth(&label, text);

    QCOMPARE(label.text(), text);
    const qreal size = label.font().pointSizeF();
    QVERIFY(size < START_SIZE);
    QCOMPARE(std::fmod(START_SIZE - size, TextUtil::SIZE_STEP), 0.0);
    // It fits at the size reached, and did not at the step before it.
    QVERIFY(drawnWidth(label, line) + 2 * margin + indent <= width);
    QVERIFY(TextUtil::getTextWidth(line, size, &label) <= width);
    QVERIFY(TextUtil::getTextWidth(line, size + TextUtil::SIZE_STEP, &label) > width);
    QCOMPARE(label.font().family(), QStringLiteral("DejaVu Sans"));
    saveArtifact(label, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
}

void TestTextUtil::textThatFitsKeepsTheSize()
{
    QLabel label;
    prepare(label, 400);
    TextUtil::constrainTextToWidth(&label, QStringLiteral("Pump"));
    QCOMPARE(label.text(), QStringLiteral("Pump"));
    QCOMPARE(label.font().pointSizeF(), START_SIZE);
}

void TestTextUtil::measuresWithTheLabelsFont()
{
    QLabel label;
    prepare(label, 300);
    const QString text = QStringLiteral("Battery Shed");
    const qreal plainWidth = TextUtil::getTextWidth(text, 20, &label);
    QFont at20 = label.font();
    at20.setPointSizeF(20);
    QCOMPARE(plainWidth, std::ceil(QFontMetricsF(at20).horizontalAdvance(text)));

    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
    QVERIFY(TextUtil::getTextWidth(text, 20, &label) > plainWidth);

    label.setMargin(7);
    QCOMPARE(TextUtil::getTextWidth(text, 20, &label),
             TextUtil::getTextWidth(text, 20, label.font(), 0) + 14);
    QVERIFY(TextUtil::getTextWidth(text, 10, &label) < TextUtil::getTextWidth(text, 20, &label));
}

// The size only goes down; a short name after a long one is shown at full
// size because the caller sets the starting size again.
void TestTextUtil::startsAgainFromTheSizeTheCallerSets()
{
    QLabel label;
    prepare(label, 150);
    TextUtil::constrainTextToWidth(&label, QStringLiteral("Battery Shed West"));
    const qreal shrunk = label.font().pointSizeF();
    QVERIFY(shrunk < START_SIZE);

    TextUtil::constrainTextToWidth(&label, QStringLiteral("Pump"));
    QCOMPARE(label.font().pointSizeF(), shrunk);

    prepare(label, 150);
    TextUtil::constrainTextToWidth(&label, QStringLiteral("Pump"));
    QCOMPARE(label.font().pointSizeF(), START_SIZE);
}

void TestTextUtil::stopsAtTheSmallestSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("start");
    QTest::addColumn<qreal>("end");

    QTest::newRow("no width yet") << 0 << START_SIZE << TextUtil::MIN_FONT_SIZE;
    QTest::newRow("off the half-step grid") << 0 << 30.3 << 1.3;
    QTest::newRow("already below the floor") << 0 << 0.8 << 0.8;
}

void TestTextUtil::stopsAtTheSmallestSize()
{
    QFETCH(int, width);
    QFETCH(qreal, start);
    QLabel label;
    prepare(label, width, start);
    TextUtil::constrainTextToWidth(&label, QStringLiteral("A name that can never fit"));
    QTEST(label.font().pointSizeF(), "end");
}

void TestTextUtil::pixelSizedFontShrinksInPoints()
{
    QLabel label;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    label.setFont(font);
    label.setFixedWidth(200);
    const qreal start = QFontInfo(font).pointSizeF();
    QVERIFY(start > 0);

    TextUtil::constrainTextToWidth(&label, QStringLiteral("Battery Shed West"));
    const qreal size = label.font().pointSizeF();
    QVERIFY(size > 0);
    QVERIFY(size < start);
    QVERIFY(drawnWidth(label, QStringLiteral("Battery Shed West")) <= 200);
}

QTEST_MAIN(TestTextUtil)
#include "tst_TextUtil.moc"
