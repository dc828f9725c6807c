#include <QtTest>

#include "SimChargeFixtures.h"

using namespace SimChargeFixtures;

Q_DECLARE_METATYPE(SimKey)

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");

QStringList voltsFields(const PanelSimulatorDriver &d)
{
    return {d.text(QStringLiteral("myText_txt")), d.text(QStringLiteral("myText2_txt")),
            d.text(QStringLiteral("myText3_txt"))};
}

// The charge voltages after a quick-set press, as texts: absorb, equalize, float.
QStringList chargeVolts(PanelSimulatorDriver &d)
{
    const SimState &v = d.sim().state();
    return {Sim::numberText(v.batCharge), Sim::numberText(v.myEq), Sim::numberText(v.floatVolt)};
}

} // namespace

// The VOLTS editors and the quick set of the bank voltage.
class TestSimChargeVoltages : public QObject
{
    Q_OBJECT

private slots:
    void firstVisitAfterStartUp();
    void holdingUpRunsEqualizeToItsTop();
    void holdingDownRunsEqualizeToItsBottom();
    void editorSteps_data();
    void editorSteps();
    void keysOfTheEditors();
    void quickSetPerModel_data();
    void quickSetPerModel();
    void quickSetFromAboveTheModelsMaximum();
    void quickSetBeyondTheEditorsMaxima();
    void whatAVisitToTheMainMenuKeeps();
    void equalizeVoltsHeld_data();
    void equalizeVoltsHeld();
    void equalizeVoltsOnEveryEntry();
};

void TestSimChargeVoltages::firstVisitAfterStartUp()
{
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 869);
    QCOMPARE(voltsFields(d), (QStringList{"26.2", "28.6", "27.1"}));
    QVERIFY(d.helpText().contains(QStringLiteral("Equalization")));
    QCOMPARE(d.helpTitle(), QStringLiteral("Equalize Volts"));
    // Rounded on entry: the main-menu reset leaves them unrounded.
    QCOMPARE(d.sim().state().floatVolt, 27.1);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 870);
    QCOMPARE(voltsFields(d), (QStringList{"42.9", "28.6", "27.1"}));
    QVERIFY(d.helpText().contains(QStringLiteral("absorb stage")));
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 871);
    QCOMPARE(voltsFields(d), (QStringList{"42.9", "28.6", "27.1"}));
    QVERIFY(d.helpText().contains(QStringLiteral("float stage")));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimChargeVoltages::holdingUpRunsEqualizeToItsTop()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    d.press(SimKey::Up);
    d.tick();
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("27.2"));
    d.tick(70);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("97.2"));
    d.tick();
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("98.2")); // once past the top
    d.tick();
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("98"));
    d.tick(10);
    d.release(SimKey::Up);
    QCOMPARE(d.sim().state().myEq, 98.0);
    d.tick(3);
    QCOMPARE(d.sim().state().myEq, 98.0);
}

void TestSimChargeVoltages::holdingDownRunsEqualizeToItsBottom()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    const QRegularExpression oneDecimal(QStringLiteral("^\\d+\\.\\d$"));
    d.press(SimKey::Down);
    QStringList shown;
    for (int i = 0; i < 24; ++i) {
        d.tick();
        shown.append(d.text(QStringLiteral("myText_txt")));
    }
    d.release(SimKey::Down);
    QCOMPARE(shown.at(20), QStringLiteral("5.2"));
    QCOMPARE(shown.at(21), QStringLiteral("4.2"));
    QCOMPARE(shown.at(22), QStringLiteral("5"));
    QCOMPARE(shown.last(), QStringLiteral("5"));
    for (const QString &text : shown.mid(0, 22))
        QVERIFY2(oneDecimal.match(text).hasMatch(), qPrintable(text));
}

void TestSimChargeVoltages::editorSteps_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("start");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<QStringList>("shown"); // after each refresh held
    const SimKey up = SimKey::Up, down = SimKey::Down;
    QTest::newRow("absorb from below its bottom, down") << "absorb" << "batCharge" << 14.3 << down
                                                        << QStringList{"27.2", "27.2"};
    QTest::newRow("absorb from below its bottom, up") << "absorb" << "batCharge" << 14.3 << up
                                                      << QStringList{"14.4", "14.5"};
    QTest::newRow("absorb at its top") << "absorb" << "batCharge" << 119.9 << up << QStringList{"120", "120"};
    QTest::newRow("absorb at its bottom") << "absorb" << "batCharge" << 27.3 << down << QStringList{"27.2", "27.2"};
    QTest::newRow("float at its top") << "float" << "floatVolt" << 119.9 << up << QStringList{"120", "120"};
    QTest::newRow("float at its bottom") << "float" << "floatVolt" << 5.1 << down << QStringList{"5", "5"};
    QTest::newRow("float rounded on entry") << "float" << "floatVolt" << 13.26 << up
                                                  << QStringList{"13.4", "13.5"};
}

void TestSimChargeVoltages::editorSteps()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(double, start);
    QFETCH(SimKey, key);
    QFETCH(QStringList, shown);
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("absorb")));
    d.setField(value, start);
    // Entered afresh, from its neighbour.
    d.click(label == QLatin1String("absorb") ? SimKey::ArrowRight : SimKey::ArrowLeft);
    QVERIFY(d.goTo(label, SCENE_13));
    const QString field = label == QLatin1String("absorb") ? QStringLiteral("myText2_txt") : QStringLiteral("myText3_txt");
    d.press(key);
    for (const QString &text : shown) {
        d.tick();
        QCOMPARE(d.text(field), text);
    }
    d.release(key);
}

void TestSimChargeVoltages::keysOfTheEditors()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    for (SimKey idle : {SimKey::ArrowLeft, SimKey::SoftLeft})
        d.click(idle);
    QCOMPARE(d.currentScreen(), 869);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 2);
    QCOMPARE(d.currentScreen(), 869);
    QVERIFY(d.goTo(QStringLiteral("float"), SCENE_13));
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 871);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 870);
    for (const char *editor : {"volts", "absorb", "float"}) {
        QVERIFY(d.goTo(QLatin1String(editor), SCENE_13));
        d.click(SimKey::SoftRight);
        QCOMPARE(d.currentScreen(), 946);
    }
    // The quick set: only up, down, ENTER and the two ways out act.
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("24"));
    QCOMPARE(d.helpText(), QString());
    for (SimKey idle : {SimKey::ArrowLeft, SimKey::ArrowRight, SimKey::SoftLeft, SimKey::SoftRight})
        d.click(idle);
    QCOMPARE(d.currentScreen(), 946);
    const int popups = d.popupCount();
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), popups + 1);
    // One step per press, none while held.
    hold(d, SimKey::Up, 10);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("36"));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 869);
    QCOMPARE(voltsFields(d), (QStringList{"42.8", "42.8", "40.7"}));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 820);
}

void TestSimChargeVoltages::quickSetPerModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<double>("top");
    QTest::newRow("VANTREL 150") << "VANTREL 150" << 72.0;
    QTest::newRow("VANTREL 200") << "VANTREL 200" << 72.0;
    QTest::newRow("VANTREL 250") << "VANTREL 250" << 72.0;
    QTest::newRow("VANTREL 250 QX") << "VANTREL 250 QX" << 120.0;
}

void TestSimChargeVoltages::quickSetPerModel()
{
    QFETCH(QString, model);
    QFETCH(double, top);
    const QMap<int, QStringList> table = {
        {12, {"14.3", "14.3", "13.6"}},    {24, {"28.6", "28.6", "27.1"}},    {36, {"42.8", "42.8", "40.7"}},
        {48, {"57.1", "57.1", "54.2"}},    {60, {"71.4", "71.4", "67.8"}},    {72, {"85.7", "85.7", "81.4"}},
        {84, {"100", "100", "94.9"}},      {96, {"114.2", "114.2", "108.5"}}, {108, {"128.5", "128.5", "122"}},
        {120, {"142.8", "142.8", "135.6"}},
    };
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    d.setField(QStringLiteral("modelNum"), model);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.sim().state().maxVolt, top);
    // Up from 24 to the model's top and once more, which keeps the top and
    // sets its charge voltages again; then down to 12 and once more.
    QList<int> banks;
    for (int bank = 36; bank <= int(top); bank += 12)
        banks.append(bank);
    banks.append(int(top));
    for (int bank : banks) {
        d.setField(QStringLiteral("myEq"), 1.0);
        d.click(SimKey::Up);
        QCOMPARE(d.text(QStringLiteral("myText_txt")), QString::number(bank));
        QCOMPARE(chargeVolts(d), table.value(bank));
    }
    for (int bank = int(top) - 12; bank >= 12; bank -= 12) {
        d.click(SimKey::Down);
        QCOMPARE(chargeVolts(d), table.value(bank));
    }
    d.setField(QStringLiteral("floatVolt"), 1.0);
    d.click(SimKey::Down);
    QCOMPARE(d.sim().state().batVolts, 12.0);
    QCOMPARE(chargeVolts(d), table.value(12));
}

void TestSimChargeVoltages::quickSetFromAboveTheModelsMaximum()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    d.setField(QStringLiteral("batVolts"), 96.0); // kept from a QX before the model changed
    d.click(SimKey::SoftRight);
    d.click(SimKey::Down);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("84"));
    d.click(SimKey::Up);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("72"));
}

void TestSimChargeVoltages::quickSetBeyondTheEditorsMaxima()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    d.setField(QStringLiteral("modelNum"), QStringLiteral("VANTREL 250 QX"));
    d.setField(QStringLiteral("batVolts"), 108.0);
    d.click(SimKey::SoftRight);
    d.click(SimKey::Up);
    d.click(SimKey::MainMenu);
    QCOMPARE(voltsFields(d), (QStringList{"142.8", "142.8", "135.6"}));
    hold(d, SimKey::Up, 1);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("98"));
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 1);
    QCOMPARE(d.text(QStringLiteral("myText2_txt")), QStringLiteral("120"));
}

void TestSimChargeVoltages::whatAVisitToTheMainMenuKeeps()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("volts")));
    d.click(SimKey::SoftRight);
    d.click(SimKey::Up);
    d.click(SimKey::Up); // a 48 V bank: 57.1, 57.1, 54.2
    d.click(SimKey::MainMenu);
    hold(d, SimKey::Down, 3); // equalize volts 54.1
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 2); // absorb volts 57.3
    QCOMPARE(voltsFields(d), (QStringList{"42.9", "57.3", "54.2"}));
    // Within the charge menu they stay.
    d.click(SimKey::MainMenu);
    d.click(SimKey::Enter);
    QCOMPARE(voltsFields(d), (QStringList{"54.1", "57.3", "54.2"}));
    // The row's first screen keeps the bank and equalize volts and sets the
    // other two from the bank again.
    QCOMPARE(throughTheMainMenu(d), (QList<int>{820, 778, 772}));
    const SimState &v = d.sim().state();
    QCOMPARE(v.batVolts, 48.0);
    QVERIFY(v.batCharge == 48 * 1.19);
    QVERIFY(v.floatVolt == 48 * 1.13);
    d.click(SimKey::Enter);
    QCOMPARE(voltsFields(d), (QStringList{"54.1", "57.1", "54.2"}));
}

// The equalize-volts screen, which no key reaches: entered by its number.
void TestSimChargeVoltages::equalizeVoltsHeld_data()
{
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<QString>("shown");
    // 42.9 V on entry; 1082 tenths up to 151.1 V, 419 down to 1 V.
    QTest::newRow("up once: a whole value with its .0") << SimKey::Up << 1 << "43.0";
    QTest::newRow("up to the top") << SimKey::Up << 1082 << "151.1";
    QTest::newRow("held at the top") << SimKey::Up << 1100 << "151.1";
    QTest::newRow("down once") << SimKey::Down << 1 << "42.8";
    QTest::newRow("down to 42") << SimKey::Down << 9 << "42.0";
    QTest::newRow("down to the bottom") << SimKey::Down << 419 << "1.0";
    QTest::newRow("held at the bottom") << SimKey::Down << 430 << "1.0";
}

void TestSimChargeVoltages::equalizeVoltsHeld()
{
    QFETCH(SimKey, key);
    QFETCH(int, refreshes);
    QFETCH(QString, shown);
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    QVERIFY(SimFixtures::goToScreen(d, 962));
    QCOMPARE(d.currentScreen(), 962);
    QVERIFY(!d.sim().isStandIn(962));
    QCOMPARE(d.text(QStringLiteral("equalVolts_txt")), QStringLiteral("42.9"));
    // Every value on the way shows one decimal, and stays within the bounds.
    const QRegularExpression oneDecimal(QStringLiteral("^\\d+\\.\\d$"));
    d.press(key);
    for (int i = 0; i < refreshes; ++i) {
        d.tick();
        const QString text = d.text(QStringLiteral("equalVolts_txt"));
        QVERIFY2(oneDecimal.match(text).hasMatch(), qPrintable(text));
        const double volts = d.sim().state().equalVolts;
        QVERIFY2(volts >= 1 && volts <= 151.1, qPrintable(text));
    }
    d.release(key);
    QCOMPARE(d.text(QStringLiteral("equalVolts_txt")), shown);
    QCOMPARE(d.sim().state().myEqualVolts, shown);
    QCOMPARE(d.sim().state().equalVolts, shown.toDouble());
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimChargeVoltages::equalizeVoltsOnEveryEntry()
{
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    QVERIFY(SimFixtures::goToScreen(d, 962));
    QCOMPARE(d.helpTitle(), QStringLiteral("Equalize Volts"));
    QVERIFY(!d.helpText().isEmpty());
    QCOMPARE(d.lcdLines().at(0).trimmed(), QStringLiteral("EQUALIZE VOLTS"));
    QCOMPARE(d.sim().state().myMinZA, 1.0);
    QCOMPARE(d.sim().state().myMaxZA, 151.1);
    QCOMPARE(d.sim().state().myUnitZA, 0.1);
    hold(d, SimKey::Up, 30);
    QCOMPARE(d.text(QStringLiteral("equalVolts_txt")), QStringLiteral("45.9"));
    // ENTER saves nothing and stays; MAIN MENU goes up to the grid's EQ item.
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 1);
    QCOMPARE(d.currentScreen(), 962);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 823);
    // Entered again, it proposes 42.9 V again; STATUS opens the status screens.
    QVERIFY(SimFixtures::goToScreen(d, 962));
    QCOMPARE(d.text(QStringLiteral("equalVolts_txt")), QStringLiteral("42.9"));
    QCOMPARE(d.sim().state().equalVolts, 42.9);
    d.click(SimKey::Status);
    QCOMPARE(d.currentScreen(), 1283);
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimChargeVoltages)
#include "tst_SimChargeVoltages.moc"
