#include <QtTest>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;

// The energy-source choice of the set-up wizard and the ways in and out of it.
class TestSimWizardEnergySource : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void theChoiceIsTheScreenShown();
    void branchesLeadBackToTheirSource_data();
    void branchesLeadBackToTheirSource();
    void hydroSeenSendsTheChargeLimitsBackToHydro();
    void brindorScreensOpenTheChargeLimits();
};

void TestSimWizardEnergySource::keys_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("myNav2"); // after the key
    QTest::newRow("253 right") << 253 << SimKey::ArrowRight << 254 << "wind";
    QTest::newRow("254 right") << 254 << SimKey::ArrowRight << 255 << "hydro";
    QTest::newRow("255 right does nothing") << 255 << SimKey::ArrowRight << 255 << "hydro";
    QTest::newRow("253 left does nothing") << 253 << SimKey::ArrowLeft << 253 << "solar";
    QTest::newRow("254 left") << 254 << SimKey::ArrowLeft << 253 << "solar";
    QTest::newRow("255 left") << 255 << SimKey::ArrowLeft << 254 << "wind";
    QTest::newRow("solar ENTER: the solar array") << 253 << SimKey::Enter << 273 << "solar";
    QTest::newRow("wind ENTER: the turbine makers") << 254 << SimKey::Enter << 608 << "wind";
    QTest::newRow("hydro ENTER: the hydro screen") << 255 << SimKey::Enter << 757 << "hydro";
    QTest::newRow("253 back: equalize time") << 253 << SimKey::SoftLeft << 600 << "solar";
    QTest::newRow("254 back") << 254 << SimKey::SoftLeft << 600 << "wind";
    QTest::newRow("255 back") << 255 << SimKey::SoftLeft << 600 << "hydro";
    QTest::newRow("up unbound") << 254 << SimKey::Up << 254 << "wind";
    QTest::newRow("down unbound") << 253 << SimKey::Down << 253 << "solar";
    QTest::newRow("right soft key unbound") << 255 << SimKey::SoftRight << 255 << "hydro";
    QTest::newRow("MAIN MENU") << 254 << SimKey::MainMenu << 772 << "wind";
    QTest::newRow("STATUS") << 255 << SimKey::Status << 1283 << "hydro";
}

void TestSimWizardEnergySource::keys()
{
    QFETCH(int, screen);
    QFETCH(SimKey, key);
    QFETCH(int, target);
    QFETCH(QString, myNav2);
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(goToScreen(d, screen));
    d.click(key);
    QCOMPARE(d.currentScreen(), target);
    QVERIFY(!d.isPlaying());
    QCOMPARE(d.sim().state().myNav2, myNav2);
    if (target == 600)
        QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("120"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardEnergySource::theChoiceIsTheScreenShown()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    const SimState &v = d.sim().state();
    QVERIFY(!v.myNav2);
    QVERIFY(d.goTo(QStringLiteral("6E"), SimSceneName::SCENE_6));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 253);
    QCOMPARE(v.myNav2, QStringLiteral("solar"));
    QVERIFY(d.helpText().contains(QStringLiteral("solar, wind or hydro")));
    const QString help = d.helpText();
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 254);
    QCOMPARE(v.myNav2, QStringLiteral("wind"));
    QCOMPARE(d.helpText(), help);
    QVERIFY(d.lcdLines().at(1).contains(QStringLiteral("SOLAR")));
    // Entered from the equalize time again, the choice starts over at solar.
    d.click(SimKey::SoftLeft);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 253);
    QCOMPARE(v.myNav2, QStringLiteral("solar"));
}

void TestSimWizardEnergySource::branchesLeadBackToTheirSource_data()
{
    QTest::addColumn<int>("branch");
    QTest::addColumn<int>("source");
    QTest::newRow("first solar array screen") << 273 << 253;
    QTest::newRow("first turbine maker") << 608 << 254;
    QTest::newRow("last turbine maker") << 614 << 254;
    QTest::newRow("hydro power screen") << 757 << 255;
}

void TestSimWizardEnergySource::branchesLeadBackToTheirSource()
{
    QFETCH(int, branch);
    QFETCH(int, source);
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(goToScreen(d, branch));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), source);
}

void TestSimWizardEnergySource::hydroSeenSendsTheChargeLimitsBackToHydro()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("totAmpHours"), SimSceneName::SCENE_1));
    for (int i = 0; i < 7; ++i)
        d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 253);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 255);
    // Back through the chain without pressing ENTER on the hydro choice.
    for (int i = 0; i < 6; ++i)
        d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 575);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 757);
    // The bank-capacity screen shown last wins over the branch.
    QVERIFY(d.goTo(QStringLiteral("capacity"), SimSceneName::SCENE_1));
    d.click(SimKey::Enter);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 246);
}

void TestSimWizardEnergySource::brindorScreensOpenTheChargeLimits()
{
    for (const auto &[label, screen] : {std::pair{"brindorNo", 704}, std::pair{"comYes", 714}}) {
        PanelSimulatorDriver d;
        QVERIFY(startUp(d));
        QVERIFY(d.goTo(QLatin1String(label), SimSceneName::SCENE_7));
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), 575);
        QCOMPARE(d.sim().state().myNav2, QLatin1String(label));
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), screen);
    }
}

QTEST_GUILESS_MAIN(TestSimWizardEnergySource)
#include "tst_SimWizardEnergySource.moc"
