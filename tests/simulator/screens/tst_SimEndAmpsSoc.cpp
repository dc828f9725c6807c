#include <QtTest>

#include "SimChargeFixtures.h"

using namespace SimChargeFixtures;

Q_DECLARE_METATYPE(SimKey)

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");

QStringList shown(const PanelSimulatorDriver &d)
{
    return {d.text(QStringLiteral("myText_txt")), d.text(QStringLiteral("myText2_txt")),
            d.text(QStringLiteral("myText3_txt"))};
}

bool toEndAmps(PanelSimulatorDriver &d)
{
    if (!toScreen(d, QStringLiteral("endAs")))
        return false;
    d.click(SimKey::Enter);
    return d.currentScreen() == 926;
}

} // namespace

// End amps, rebulk volts and the source value, and the state of charge.
class TestSimEndAmpsSoc : public QObject
{
    Q_OBJECT

private slots:
    void firstVisit();
    void steps_data();
    void steps();
    void aChangeShowsOnAllThree();
    void stateOfCharge();
    void waysAround();
    void whatAVisitToTheMainMenuKeeps();
};

void TestSimEndAmpsSoc::firstVisit()
{
    PanelSimulatorDriver d;
    QVERIFY(toEndAmps(d));
    QCOMPARE(shown(d), (QStringList{"0.0", "0.0", "0"}));
    QCOMPARE(d.text(QStringLiteral("modBus_txt")), QStringLiteral("MASTER"));
    QVERIFY(d.helpText().isEmpty());
}

void TestSimEndAmpsSoc::steps_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("start");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<QStringList>("texts"); // after each refresh held
    const SimKey up = SimKey::Up, down = SimKey::Down;
    QTest::newRow("end amps to its top") << "endA-Soc" << "ending" << 79.9 << up << QStringList{"80.0", "80.0"};
    QTest::newRow("end amps to zero") << "endA-Soc" << "ending" << 0.1 << down << QStringList{"0.0", "0.0"};
    QTest::newRow("end amps in tenths") << "endA-Soc" << "ending" << 0.0 << up
                                        << QStringList{"0.1", "0.2", "0.3", "0.4"};
    QTest::newRow("rebulk volts to its top") << "EndA2" << "rebulk" << 149.9 << up << QStringList{"150.0", "150.0"};
    QTest::newRow("rebulk volts through a whole") << "EndA2" << "rebulk" << 12.8 << up
                                                  << QStringList{"12.9", "13.0", "13.1"};
    QTest::newRow("source in ones") << "EndA3" << "source_13F" << 0.0 << up << QStringList{"1", "2", "3"};
    QTest::newRow("source to its top") << "EndA3" << "source_13F" << 249.0 << up << QStringList{"250", "250"};
    QTest::newRow("source at zero") << "EndA3" << "source_13F" << 0.0 << down << QStringList{"0", "0"};
}

void TestSimEndAmpsSoc::steps()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(double, start);
    QFETCH(SimKey, key);
    QFETCH(QStringList, texts);
    PanelSimulatorDriver d;
    QVERIFY(toEndAmps(d));
    d.setField(value, start);
    QVERIFY(d.goTo(QStringLiteral("batSoc"), SCENE_13));
    QVERIFY(d.goTo(label, SCENE_13));
    const QString field = label == QLatin1String("endA-Soc") ? QStringLiteral("myText_txt")
                        : label == QLatin1String("EndA2")    ? QStringLiteral("myText2_txt")
                                                             : QStringLiteral("myText3_txt");
    d.press(key);
    for (const QString &text : texts) {
        d.tick();
        QCOMPARE(d.text(field), text);
    }
    d.release(key);
}

void TestSimEndAmpsSoc::aChangeShowsOnAllThree()
{
    PanelSimulatorDriver d;
    QVERIFY(toEndAmps(d));
    hold(d, SimKey::Up, 15);
    QCOMPARE(d.field(QStringLiteral("p")).toString(), QStringLiteral("1.5"));
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 20);
    QCOMPARE(d.field(QStringLiteral("qa")).toString(), QStringLiteral("2.0"));
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 928);
    QCOMPARE(shown(d), (QStringList{"1.5", "2.0", "0"}));
    d.click(SimKey::ArrowLeft);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 926);
    QCOMPARE(shown(d), (QStringList{"1.5", "2.0", "0"}));
}

void TestSimEndAmpsSoc::stateOfCharge()
{
    PanelSimulatorDriver d;
    QVERIFY(toEndAmps(d));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 933);
    QCOMPARE(d.text(QStringLiteral("stateCharged_txt")), QStringLiteral("0.0"));
    QStringList texts;
    d.press(SimKey::Up);
    for (int i = 0; i < 105; ++i) {
        d.tick();
        texts.append(d.text(QStringLiteral("stateCharged_txt")));
    }
    d.release(SimKey::Up);
    QCOMPARE(texts.mid(0, 11), (QStringList{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "10", "11"}));
    QCOMPARE(texts.at(98), QStringLiteral("99"));
    QCOMPARE(texts.at(99), QStringLiteral("100"));
    QCOMPARE(texts.last(), QStringLiteral("100"));
    QCOMPARE(d.field(QStringLiteral("myStateCharge")).toString(), QStringLiteral("100"));
    hold(d, SimKey::Down, 95);
    QCOMPARE(d.text(QStringLiteral("stateCharged_txt")), QStringLiteral("0.5"));
    hold(d, SimKey::Down, 10);
    QCOMPARE(d.text(QStringLiteral("stateCharged_txt")), QStringLiteral("0.0"));
    // Not kept: every entry starts at 0, whichever screen opened it.
    hold(d, SimKey::Up, 30);
    for (const char *from : {"endA-Soc", "EndA2", "EndA3"}) {
        QVERIFY(d.goTo(QLatin1String(from), SCENE_13));
        d.click(SimKey::SoftRight);
        QCOMPARE(d.currentScreen(), 933);
        QCOMPARE(d.text(QStringLiteral("stateCharged_txt")), QStringLiteral("0.0"));
        QCOMPARE(d.sim().state().stateCharged, 0.0);
        hold(d, SimKey::Up, 12);
        d.click(SimKey::MainMenu);
        QCOMPARE(d.currentScreen(), 926);
    }
}

void TestSimEndAmpsSoc::waysAround()
{
    PanelSimulatorDriver d;
    QVERIFY(toEndAmps(d));
    d.click(SimKey::ArrowLeft);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 926);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 928);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 927);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 2);
    d.click(SimKey::SoftRight);
    for (SimKey idle : {SimKey::ArrowLeft, SimKey::ArrowRight, SimKey::SoftLeft, SimKey::SoftRight})
        d.click(idle);
    QCOMPARE(d.currentScreen(), 933);
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 3);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimEndAmpsSoc::whatAVisitToTheMainMenuKeeps()
{
    PanelSimulatorDriver d;
    QVERIFY(toEndAmps(d));
    hold(d, SimKey::Up, 5);
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 5);
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 5);
    // Kept through the state of charge and up to the grid...
    d.click(SimKey::SoftRight);
    d.click(SimKey::MainMenu);
    QCOMPARE(shown(d), (QStringList{"0.5", "0.5", "5"}));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 824);
    d.click(SimKey::Enter);
    QCOMPARE(shown(d), (QStringList{"0.5", "0.5", "5"}));
    // ... and back to zero by the main-menu row's first screen.
    QCOMPARE(throughTheMainMenu(d), (QList<int>{824, 778, 772}));
    QVERIFY(d.goTo(QStringLiteral("endAs"), SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(shown(d), (QStringList{"0.0", "0.0", "0"}));
}

QTEST_GUILESS_MAIN(TestSimEndAmpsSoc)
#include "tst_SimEndAmpsSoc.moc"
