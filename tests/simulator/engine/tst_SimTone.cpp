#include <QtTest>

#include <cmath>

#include "simulator/engine/SimTone.h"

// The panel's tone as samples: one beep, peaking at the chosen volume.
class TestSimTone : public QObject
{
    Q_OBJECT

private slots:
    void peaksAtTheVolume_data();
    void peaksAtTheVolume();
    void oneToneWithQuietEdges();
};

void TestSimTone::peaksAtTheVolume_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("peak");
    QTest::newRow("silent") << 0.0 << 0;
    QTest::newRow("a quarter") << 0.25 << 8192;
    QTest::newRow("a step") << 0.37 << 12124;
    QTest::newRow("full") << 1.0 << 32767;
    QTest::newRow("above full") << 1.5 << 32767;
    QTest::newRow("below silent") << -0.2 << 0;
    QTest::newRow("no number") << std::nan("") << 0;
}

void TestSimTone::peaksAtTheVolume()
{
    QFETCH(double, volume);
    QFETCH(int, peak);
    const std::vector<qint16> tone = SimTone::samples(volume);
    int loudest = 0;
    for (qint16 s : tone)
        loudest = std::max(loudest, std::abs(int(s)));
    QCOMPARE(loudest, peak);
}

void TestSimTone::oneToneWithQuietEdges()
{
    const std::vector<qint16> tone = SimTone::samples(0.8);
    const int expected = int(std::lround(SimTone::SAMPLE_RATE * SimTone::DURATION_MS / 1000));
    QCOMPARE(int(tone.size()), expected);
    QCOMPARE(tone.front(), qint16(0));
    QCOMPARE(tone.back(), qint16(0));
    // One pitch throughout: two sign changes per cycle.
    int crossings = 0;
    for (std::size_t i = 1; i < tone.size(); ++i) {
        if ((tone[i - 1] < 0) != (tone[i] < 0))
            ++crossings;
    }
    const double cycles = SimTone::FREQUENCY * SimTone::DURATION_MS / 1000;
    QVERIFY2(std::abs(crossings - 2 * cycles) <= 3, qPrintable(QString::number(crossings)));
    // Loudest in the middle, not at the edges: faded in and out.
    const int fade = int(SimTone::SAMPLE_RATE * SimTone::FADE_MS / 1000);
    int edge = 0, middle = 0;
    for (int i = 0; i < fade / 4; ++i)
        edge = std::max({edge, std::abs(int(tone[std::size_t(i)])), std::abs(int(tone[tone.size() - 1 - std::size_t(i)]))});
    for (std::size_t i = tone.size() / 2 - 30; i < tone.size() / 2 + 30; ++i)
        middle = std::max(middle, std::abs(int(tone[i])));
    QVERIFY(edge < middle / 2);
}

QTEST_GUILESS_MAIN(TestSimTone)
#include "tst_SimTone.moc"
