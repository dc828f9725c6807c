#include <QtTest>

#include "SimChargeFixtures.h"

using namespace SimChargeFixtures;

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");

// The ways to the guarded screens: from which screen, by which key.
struct Guarded
{
    const char *from;
    SimKey key;
    int opens;
};

void addGuardedRows()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("opens");
    QTest::addColumn<QString>("loginNav");
    QTest::newRow("quick set from equalize volts") << "volts" << SimKey::SoftRight << 946 << "quickSet";
    QTest::newRow("quick set from float volts") << "float" << SimKey::SoftRight << 946 << "quickSet";
    QTest::newRow("LIMITS by ENTER on its item") << "lmts" << SimKey::Enter << 939 << "limit";
    QTest::newRow("LIMITS by the right soft key on TIME") << "chgT" << SimKey::SoftRight << 939 << "limit";
}

} // namespace

Q_DECLARE_METATYPE(SimKey)

// The installer lock: the gate of the guarded screens, the three digit
// screens, and the decision that opens what asked for the login.
class TestSimInstallerLogin : public QObject
{
    Q_OBJECT

private slots:
    void guardedScreensOpenWhileTheLockIsOff_data();
    void guardedScreensOpenWhileTheLockIsOff();
    void armedLockAsksForTheCode_data();
    void armedLockAsksForTheCode();
    void goodLoginOpensTheOperatingFunction();
    void oneGoodLoginUnlocksEveryGuard();
    void everyLimitsScreenIsGuarded();
    void digitScreens();
    void digitsComeBackAfterTheMainMenu();
    void theNoPasswordMarkerNeverLocks();
    void aDialledServiceCodeReplacesTheInstallerCode();
    void theWizardsPasswordScreensSwitchTheLock();
};

void TestSimInstallerLogin::guardedScreensOpenWhileTheLockIsOff_data()
{
    addGuardedRows();
}

void TestSimInstallerLogin::guardedScreensOpenWhileTheLockIsOff()
{
    QFETCH(QString, from);
    QFETCH(SimKey, key);
    QFETCH(int, opens);
    for (const char *password : {"unset", "installer code, switch off"}) {
        PanelSimulatorDriver d;
        QVERIFY(toScreen(d, from));
        if (QByteArray(password) != "unset")
            d.setField(QStringLiteral("myPassword"), SimInstallerCodes::INSTALLER);
        d.click(key);
        QCOMPARE(d.currentScreen(), opens);
    }
}

void TestSimInstallerLogin::armedLockAsksForTheCode_data()
{
    addGuardedRows();
}

void TestSimInstallerLogin::armedLockAsksForTheCode()
{
    QFETCH(QString, from);
    QFETCH(SimKey, key);
    QFETCH(int, opens);
    QFETCH(QString, loginNav);
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, from));
    armLock(d);
    d.click(key);
    QCOMPARE(d.currentScreen(), 950);
    QCOMPARE(d.field(QStringLiteral("loginNav")).toString(), loginNav);
    QCOMPARE(loginDigits(d), (QStringList{"1", "2", "3"}));
    QVERIFY(d.helpText().isEmpty());

    // A wrong code, as often as the user likes: back to the first digit,
    // with the digits as entered.
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 950);
    dial(d, 152);
    QCOMPARE(d.currentScreen(), 950);
    QCOMPARE(loginDigits(d), (QStringList{"1", "5", "2"}));
    QCOMPARE(d.field(QStringLiteral("passYesNo")).toString(), QStringLiteral("Yes"));
    QCOMPARE(d.popupCount(), 0);

    dial(d, int(SimInstallerCodes::INSTALLER));
    QCOMPARE(d.currentScreen(), opens);
    QCOMPARE(d.field(QStringLiteral("passYesNo")).toString(), QStringLiteral("No"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimInstallerLogin::goodLoginOpensTheOperatingFunction()
{
    // The operating function's gate records "mppt" before it sends the
    // user here; a good login then opens that screen.
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    armLock(d);
    d.setField(QStringLiteral("loginNav"), QStringLiteral("mppt"));
    QVERIFY(d.goTo(QStringLiteral("pass1"), SCENE_13));
    dial(d, int(SimInstallerCodes::INSTALLER));
    QCOMPARE(d.currentScreen(), 837);
    QCOMPARE(d.field(QStringLiteral("passYesNo")).toString(), QStringLiteral("No"));
}

void TestSimInstallerLogin::oneGoodLoginUnlocksEveryGuard()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    armLock(d);
    d.click(SimKey::SoftRight);
    dial(d, int(SimInstallerCodes::INSTALLER));
    QCOMPARE(d.currentScreen(), 946);
    // The LIMITS editor opens at once now, also after the main menu.
    QVERIFY(d.goTo(QStringLiteral("lmts"), SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 939);
    throughTheMainMenu(d);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 939);
    QCOMPARE(d.text(QStringLiteral("out_txt")), QStringLiteral("60"));
}

void TestSimInstallerLogin::everyLimitsScreenIsGuarded()
{
    const QList<QPair<const char *, const char *>> screens = {
        {"limits", "outMin"}, {"limits2", "lowTcompMax"}, {"limits3", "highMin"}};
    for (const auto &[label, bound] : screens) {
        PanelSimulatorDriver d;
        QVERIFY(toChargeGrid(d));
        d.setField(QStringLiteral("loginNav"), QStringLiteral("limit"));
        armLock(d);
        QVERIFY(d.goTo(QLatin1String(label), SCENE_13));
        QCOMPARE(d.currentScreen(), 950);
        // The guarded screen set no bound on the way.
        QVERIFY(std::isnan(d.field(QLatin1String(bound)).toDouble()));
        dial(d, int(SimInstallerCodes::INSTALLER));
        QCOMPARE(d.currentScreen(), 939);
        QCOMPARE(d.text(QStringLiteral("tComp_txt")), QStringLiteral("92.4"));
    }
}

void TestSimInstallerLogin::digitScreens()
{
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    QVERIFY(d.goTo(QStringLiteral("pass1"), SCENE_13));
    // One step per press, none while held.
    hold(d, SimKey::Down, 5);
    QCOMPARE(d.text(QStringLiteral("pass1_txt")), QStringLiteral("1"));
    hold(d, SimKey::Up, 5);
    QCOMPARE(d.text(QStringLiteral("pass1_txt")), QStringLiteral("2"));
    for (int i = 0; i < 9; ++i)
        d.click(SimKey::Up);
    QCOMPARE(d.text(QStringLiteral("pass1_txt")), QStringLiteral("9"));
    QCOMPARE(d.sim().state().pass1, 9.0);
    for (SimKey idle : {SimKey::ArrowLeft, SimKey::SoftLeft, SimKey::SoftRight})
        d.click(idle);
    QCOMPARE(d.currentScreen(), 950);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 951);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 950);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 952);
    QCOMPARE(loginDigits(d), (QStringList{"9", "2", "3"}));
    d.click(SimKey::ArrowRight); // the last digit: nothing further right
    QCOMPARE(d.currentScreen(), 952);
    for (int i = 0; i < 3; ++i)
        d.click(SimKey::Down);
    QCOMPARE(d.text(QStringLiteral("pass3_txt")), QStringLiteral("1"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 951);
    QCOMPARE(d.popupCount(), 0);
}

void TestSimInstallerLogin::digitsComeBackAfterTheMainMenu()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    armLock(d);
    d.click(SimKey::SoftRight);
    dial(d, 999);
    QCOMPARE(loginDigits(d), (QStringList{"9", "9", "9"}));
    // MAIN MENU leads to VOLTS, and the lock stays armed.
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 820);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 950);
    QCOMPARE(loginDigits(d), (QStringList{"9", "9", "9"}));
    QCOMPARE(throughTheMainMenu(d), (QList<int>{820, 778, 772}));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 950);
    QCOMPARE(loginDigits(d), (QStringList{"1", "2", "3"}));
}

void TestSimInstallerLogin::theNoPasswordMarkerNeverLocks()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    armLock(d, SimInstallerCodes::NO_PASSWORD);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 946);
    QVERIFY(!d.sim().state().loginNav.has_value());
    QVERIFY(d.goTo(QStringLiteral("lmts"), SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 939);
}

void TestSimInstallerLogin::aDialledServiceCodeReplacesTheInstallerCode()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("lmts")));
    armLock(d, 456);
    d.click(SimKey::Enter);
    dial(d, int(SimInstallerCodes::INSTALLER));
    QCOMPARE(d.currentScreen(), 950);
    dial(d, 456);
    QCOMPARE(d.currentScreen(), 939);
}

// The lock as the wizard's own password screens leave it: ENTER on the
// password-on screen arms it, the password-off screen disarms it by being shown.
void TestSimInstallerLogin::theWizardsPasswordScreensSwitchTheLock()
{
    const QString scene1 = QStringLiteral("Scene 1");
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    QVERIFY(d.goTo(QStringLiteral("scr2b1"), scene1));
    d.click(SimKey::Enter);
    QVERIFY(d.goTo(QStringLiteral("lmts"), SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 950);
    dial(d, int(SimInstallerCodes::INSTALLER));
    QCOMPARE(d.currentScreen(), 939);

    QVERIFY(d.goTo(QStringLiteral("scr2b1"), scene1));
    d.click(SimKey::Enter);
    QVERIFY(d.goTo(QStringLiteral("scr2b"), scene1));
    QVERIFY(d.goTo(QStringLiteral("vlts"), SCENE_13));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 939);
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimInstallerLogin)
#include "tst_SimInstallerLogin.moc"
