#include <QtTest>

#include "SimFixtures.h"
#include "simulator/rules/SimInstallerCodes.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;

namespace {

const QString SCENE_1 = SimSceneName::SCENE_1;

struct ModelRow
{
    int screen;
    const char *model;
    double limit;
};

constexpr ModelRow MODELS[] = {
    {160, "VANTREL 150", 80},
    {161, "VANTREL 200", 66},
    {162, "VANTREL 250", 57},
    {163, "VANTREL 250 QX", 45},
};

// Start-up, then the wizard from the main-menu row to the password-off screen.
void toPasswordOff(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    for (int screen : {772, 135, 139, 144, 149, 154}) {
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), screen);
    }
}

} // namespace

// The installer password, model and grid-tie screens of the set-up wizard,
// driven through the panel keys.
class TestSimWizardModel : public QObject
{
    Q_OBJECT

private slots:
    void firstPassStoresTheFirstModel();
    void upAndDownPageThroughTheModels();
    void installerLock();
    void passwordAndGridTieKeysOpenTheStoredModel_data();
    void passwordAndGridTieKeysOpenTheStoredModel();
    void gridTieIsStoredOnDisplay();
    void mainMenuVisitOutlastsTheModelDefault();
    void mainMenuAndStatusIgnoreTheFlags();
    void unboundKeysDoNothing_data();
    void unboundKeysDoNothing();
    void helpTexts();
};

void TestSimWizardModel::firstPassStoresTheFirstModel()
{
    PanelSimulatorDriver d;
    toPasswordOff(d);
    const SimState &v = d.sim().state();
    QCOMPARE(v.currentLimit, 42.9); // as the main-menu row left it
    QCOMPARE(v.passYesNo, QStringLiteral("No"));
    QCOMPARE(v.myPassword, SimInstallerCodes::NO_PASSWORD);
    QVERIFY(d.lcdLines().at(0).contains(QStringLiteral("INSTALLER PASSWORD")));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 160);
    QCOMPARE(d.labels(), QStringList({"2D", "mn1", "modelNum"}));
    QCOMPARE(v.modelNum, QStringLiteral("VANTREL 150"));
    QCOMPARE(v.currentLimit, 80.0);
    QCOMPARE(d.lcdLines().at(1).trimmed(), QStringLiteral("VANTREL 150"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardModel::upAndDownPageThroughTheModels()
{
    PanelSimulatorDriver d;
    toPasswordOff(d);
    d.click(SimKey::Enter);
    const SimState &v = d.sim().state();
    const auto isShown = [&](const ModelRow &row) {
        QCOMPARE(d.currentScreen(), row.screen);
        QVERIFY(!d.isPlaying());
        QCOMPARE(v.modelNum, QLatin1String(row.model));
        QCOMPARE(v.currentLimit, row.limit);
        QCOMPARE(d.lcdLines().at(1).trimmed(), QLatin1String(row.model));
    };
    for (int i = 1; i < 4; ++i) {
        d.click(SimKey::Up);
        isShown(MODELS[i]);
    }
    // The list does not wrap: a fourth click changes nothing.
    QCOMPARE(d.sim().keyInstance(SimKey::Up), QStringLiteral("upArrow11_btn"));
    d.click(SimKey::Up);
    isShown(MODELS[3]);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 166);
    d.click(SimKey::SoftLeft);
    isShown(MODELS[3]);
    // Up and down are clicks, not holds: a long press moves nothing.
    d.press(SimKey::Down);
    d.tick(10);
    QCOMPARE(d.currentScreen(), 163);
    d.release(SimKey::Down);
    isShown(MODELS[2]);
    for (int i = 1; i >= 0; --i) {
        d.click(SimKey::Down);
        isShown(MODELS[i]);
    }
    d.click(SimKey::Down);
    isShown(MODELS[0]);
}

void TestSimWizardModel::installerLock()
{
    PanelSimulatorDriver d;
    toPasswordOff(d);
    const SimState &v = d.sim().state();

    // Showing the password-on screen stores nothing; leaving it by MAIN MENU
    // keeps the lock off.
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 155);
    QCOMPARE(d.labels(), QStringList{"scr2b1"});
    QCOMPARE(v.passYesNo, QStringLiteral("No"));
    QCOMPARE(v.myPassword, SimInstallerCodes::NO_PASSWORD);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    QCOMPARE(v.passYesNo, QStringLiteral("No"));
    QCOMPARE(v.myPassword, SimInstallerCodes::NO_PASSWORD);

    // Its ENTER arms the lock with the installer code and moves on.
    d.goTo(QStringLiteral("scr2b1"), SCENE_1);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 160);
    QCOMPARE(v.passYesNo, QStringLiteral("Yes"));
    QCOMPARE(v.myPassword, SimInstallerCodes::INSTALLER);
    // The code is three digits of 1 to 9, so the login can dial it; the
    // marker is two, so no login ever matches it.
    const QString code = Sim::numberText(v.myPassword);
    QCOMPARE(code.size(), 3);
    QVERIFY(!code.contains(QLatin1Char('0')));
    QCOMPARE(Sim::numberText(SimInstallerCodes::NO_PASSWORD).size(), 2);

    // The model step's left soft key shows the password-off screen, which
    // disarms the lock again on both counts.
    d.click(SimKey::Up);
    QCOMPARE(v.passYesNo, QStringLiteral("Yes"));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 154);
    QCOMPARE(v.passYesNo, QStringLiteral("No"));
    QCOMPARE(v.myPassword, SimInstallerCodes::NO_PASSWORD);

    // Between the two screens by the arrows; both soft keys lead back to the choice.
    d.click(SimKey::ArrowLeft);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 154);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 149);
    d.goTo(QStringLiteral("scr2b1"), SCENE_1);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 149);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardModel::passwordAndGridTieKeysOpenTheStoredModel_data()
{
    QTest::addColumn<int>("model"); // index into MODELS
    QTest::addColumn<QString>("from"); // a label of "Scene 1"
    QTest::addColumn<SimKey>("key");
    for (int model = 0; model < 4; ++model) {
        for (const auto &[label, key] : {std::pair{"scr2b", SimKey::Enter}, std::pair{"scr2b1", SimKey::Enter},
                                         std::pair{"gridNo", SimKey::SoftLeft}, std::pair{"gridYes", SimKey::SoftLeft}}) {
            QTest::addRow("%s from %s", MODELS[model].model, label) << model << QString::fromLatin1(label) << key;
        }
    }
}

void TestSimWizardModel::passwordAndGridTieKeysOpenTheStoredModel()
{
    QFETCH(int, model);
    QFETCH(QString, from);
    QFETCH(SimKey, key);
    const ModelRow &row = MODELS[model];
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(goToScreen(d, row.screen));
    d.goTo(QStringLiteral("setUp"), QStringLiteral("Scene 13")); // the default current goes
    d.goTo(from, SCENE_1);
    d.click(key);
    QCOMPARE(d.currentScreen(), row.screen);
    QCOMPARE(d.sim().state().modelNum, QLatin1String(row.model));
    QCOMPARE(d.sim().state().currentLimit, row.limit); // and comes back with the model's screen
}

void TestSimWizardModel::gridTieIsStoredOnDisplay()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    const SimState &v = d.sim().state();
    QVERIFY(!v.gridTie);
    d.goTo(QStringLiteral("2D"), SCENE_1);
    // The clock's left soft key shows the "No" screen again, which stores "No" again.
    const struct
    {
        SimKey key;
        int screen;
        const char *gridTie;
    } steps[] = {
        {SimKey::Enter, 166, "No"},    {SimKey::ArrowLeft, 167, "Yes"}, {SimKey::Enter, 171, "Yes"},
        {SimKey::SoftLeft, 166, "No"}, {SimKey::ArrowLeft, 167, "Yes"}, {SimKey::ArrowRight, 166, "No"},
        {SimKey::Enter, 171, "No"},
    };
    for (const auto &[key, screen, gridTie] : steps) {
        d.click(key);
        QCOMPARE(d.currentScreen(), screen);
        QCOMPARE(v.gridTie, QLatin1String(gridTie));
    }
    // Both screens blank the help panel.
    for (const char *label : {"gridNo", "gridYes"}) {
        d.goTo(QLatin1String(label), SCENE_1);
        QCOMPARE(d.sim().helpField(), QStringLiteral("note6_txt"));
        QCOMPARE(d.helpText(), QStringLiteral(" "));
    }
    // The choice survives a main-menu visit.
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    QCOMPARE(v.gridTie, QStringLiteral("Yes"));
}

void TestSimWizardModel::mainMenuVisitOutlastsTheModelDefault()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    const SimState &v = d.sim().state();
    d.goTo(QStringLiteral("mn3"), SCENE_1);
    QCOMPARE(v.currentLimit, 57.0);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    QCOMPARE(v.currentLimit, 42.9);
    QCOMPARE(v.modelNum, QStringLiteral("VANTREL 250"));
    d.goTo(QStringLiteral("gridNo"), SCENE_1);
    QCOMPARE(v.currentLimit, 42.9);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 162);
    QCOMPARE(v.currentLimit, 57.0);
    // The label that the PV over-voltage screen opens shows the first model.
    d.goTo(QStringLiteral("modelNum"), SCENE_1);
    QCOMPARE(d.currentScreen(), 160);
    QCOMPARE(v.modelNum, QStringLiteral("VANTREL 150"));
    QCOMPARE(v.currentLimit, 80.0);
}

void TestSimWizardModel::mainMenuAndStatusIgnoreTheFlags()
{
    for (int screen : {154, 155, 160, 161, 162, 163, 166, 167}) {
        for (SimKey key : {SimKey::MainMenu, SimKey::Status}) {
            PanelSimulatorDriver d;
            QVERIFY(startUp(d));
            SimState &v = d.sim().state();
            v.timeNav = QStringLiteral("time");
            v.verNav = QStringLiteral("yes");
            v.batChemNav = QStringLiteral("Yes");
            QVERIFY(goToScreen(d, screen));
            d.click(key);
            QVERIFY2(d.currentScreen() == (key == SimKey::MainMenu ? 772 : 1283), qPrintable(QString::number(screen)));
        }
    }
}

void TestSimWizardModel::unboundKeysDoNothing_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<SimKey>("key");
    QTest::newRow("154 right arrow") << 154 << SimKey::ArrowRight;
    QTest::newRow("154 up") << 154 << SimKey::Up;
    QTest::newRow("155 left arrow") << 155 << SimKey::ArrowLeft;
    QTest::newRow("155 down") << 155 << SimKey::Down;
    QTest::newRow("160 down") << 160 << SimKey::Down;
    QTest::newRow("161 left arrow") << 161 << SimKey::ArrowLeft;
    QTest::newRow("162 right arrow") << 162 << SimKey::ArrowRight;
    QTest::newRow("163 up") << 163 << SimKey::Up;
    QTest::newRow("166 right arrow") << 166 << SimKey::ArrowRight;
    QTest::newRow("166 up") << 166 << SimKey::Up;
    QTest::newRow("167 left arrow") << 167 << SimKey::ArrowLeft;
    QTest::newRow("167 right soft key") << 167 << SimKey::SoftRight;
}

void TestSimWizardModel::unboundKeysDoNothing()
{
    QFETCH(int, screen);
    QFETCH(SimKey, key);
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(goToScreen(d, screen));
    d.press(key);
    d.tick(3);
    d.release(key);
    QCOMPARE(d.currentScreen(), screen);
    QVERIFY(d.boundHandlers(key, SimInput::Click).isEmpty());
    QVERIFY(d.boundHandlers(key, SimInput::Press).isEmpty());
}

void TestSimWizardModel::helpTexts()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    d.goTo(QStringLiteral("scr2b"), SCENE_1);
    const QString password = d.helpText();
    QVERIFY(password.contains(QStringLiteral("disabled for this simulation")));
    QVERIFY(password.endsWith(SimHelp::SIMULATION_NOTE));
    d.goTo(QStringLiteral("scr2b1"), SCENE_1);
    QCOMPARE(d.helpText(), password);
    for (const ModelRow &row : MODELS) {
        QVERIFY(goToScreen(d, row.screen));
        QVERIFY(d.helpText().startsWith(QLatin1String(row.model) + QLatin1Char('.')));
        QVERIFY(d.helpText().endsWith(SimHelp::SIMULATION_NOTE));
        QCOMPARE(d.sim().helpField(), QStringLiteral("note_txt"));
    }
}

QTEST_GUILESS_MAIN(TestSimWizardModel)
#include "tst_SimWizardModel.moc"
