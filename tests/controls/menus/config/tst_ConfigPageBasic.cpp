// The Basic page in the running application against a loopback controller:
// what it loads for each model and firmware, the voltage rules and quick
// set, and the register words each of its groups and buttons writes, in
// order.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <tuple>

#include "controls/SM_DurationEntry.h"
#include "controls/VantrelNameWindow.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMpptSettings.h"
#include "controls/menus/config/ConfigPageBasic.h"
#include "support/ViewArtifacts.h"

#include "support/ConfigMenuRig.h"

namespace {

using namespace ConfigMenuRig;
using MessageBoxes::boxWithText;
using MessageBoxes::openBoxes;

constexpr quint16 FORCE_FLAGS = 0x0081; // low word of 4160; its high word is 1
constexpr quint16 FORCE_FLAGS_HIGH = 0x0001;
constexpr quint16 ENABLE_FLAGS_2 = 0x0210;

quint16 tenths(double v)
{
    return quint16(std::lround(v * 10));
}

// The charge settings the controller holds, in its own units.
struct Charge
{
    double absorb = 28.8;
    double floatVolts = 27.0;
    double equalize = 30.0;
    quint16 absorbSeconds = 7200;
    quint16 equalizeSeconds = 5400;
    quint16 intervalDays = 28;
    quint16 retryDays = 3;
    quint16 nominal = 24;
};

void load(LoopbackController &c, const Charge &charge)
{
    c.setRegisters(4149, {tenths(charge.absorb), tenths(charge.floatVolts), tenths(charge.equalize)});
    c.setRegister(4154, charge.absorbSeconds);
    c.setRegister(4159, charge.retryDays);
    c.setRegisters(4160, {FORCE_FLAGS, FORCE_FLAGS_HIGH});
    c.setRegisters(4162, {charge.equalizeSeconds, charge.intervalDays});
    c.setRegister(4186, ENABLE_FLAGS_2);
    c.setRegister(4245, charge.nominal);
}

QString expect(const QList<Write> &writes)
{
    return describe(writes);
}

// The store-to-memory write after a commit.
Write store()
{
    return {4160, {quint16(FORCE_FLAGS | 4)}};
}

// A controller holding the charge settings, the application running and
// the Basic page open and loaded.
struct BasicRig : Rig
{
    using Rig::Rig;

    ConfigMenuLocal *menu = nullptr;
    ConfigPageBasic *page = nullptr;

    bool open(const Charge &charge = {})
    {
        load(controller, charge);
        start();
        // The row learns the name with its own first read; the page takes
        // it from the row when it is made.
        if (!QTest::qWaitFor([&] { return panel() && !panel()->DeviceName().isEmpty(); }, WAIT_MS))
            return false;
        menu = openConfig();
        if (!menu || !showPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_BASIC))
            return false;
        page = menu->BasicPage();
        return Rig::tickUntil(menu, [this] { return page->BatteryGroup()->Loaded(); });
    }
};

// The Advanced page's "Minimum Volts" and "Maximum Volts" as the voltage
// rules and quick set reach them.
struct LimitSteppers
{
    QDoubleSpinBox minimum;
    QDoubleSpinBox maximum;
    quint32 amps = 0;

    LimitSteppers(ConfigPageBasic *page, double minimumVolts, double maximumVolts)
    {
        for (auto [spin, top, value] : {std::tuple{&minimum, 149.0, minimumVolts}, {&maximum, 150.0, maximumVolts}}) {
            spin->setDecimals(1);
            spin->setRange(0, top);
            spin->setValue(value);
        }
        page->LinkLimits(&minimum, &maximum, [this](quint32 a) { amps = a; });
    }
};

// Waits until the writes in flight have reached the controller, then gives
// the poll a few requests more so anything that should not come would.
QList<Write> settledWrites(Rig &rig)
{
    if (!QTest::qWaitFor([&] { return rig.writesDone(); }, WAIT_MS))
        return {};
    rig.pollsPass(6);
    return rig.writes();
}

} // namespace

Q_DECLARE_METATYPE(Charge)
Q_DECLARE_METATYPE(ConfigMenuRig::Write)

class TestConfigPageBasic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void loadsByModelAndFirmware_data();
    void loadsByModelAndFirmware();
    void batteryCommit_data();
    void batteryCommit();
    void batteryNotWrittenWithoutLimits_data();
    void batteryNotWrittenWithoutLimits();
    void quickSetPresetsAndWritesNothing();
    void voltageRulesHoldTheStagesInOrder();
    void autoEqualizeRestoresWhatWasLoaded();
    void nameRenamesTheRowAndTheSwitcher();
    void nameRefusedUnlessTheControllerCanHoldIt_data();
    void nameRefusedUnlessTheControllerCanHoldIt();
    void ledMode_data();
    void ledMode();
    void durationsWriteOnlyWhatTheyShow_data();
    void durationsWriteOnlyWhatTheyShow();
    void loadedOutsideARangeWaitsForAChoice_data();
    void loadedOutsideARangeWaitsForAChoice();
    void commandButtons_data();
    void commandButtons();
    void lockedControllerGetsNothing();
};

void TestConfigPageBasic::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
}

void TestConfigPageBasic::loadsByModelAndFirmware_data()
{
    QTest::addColumn<quint16>("unitWord");
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<Charge>("charge");
    QTest::addColumn<QStringList>("quickSet");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<double>("absorbMaximum");

    const QStringList six{"12 V", "24 V", "36 V", "48 V", "60 V", "72 V"};
    const QStringList ten = six + QStringList{"84 V", "96 V", "108 V", "120 V"};
    QTest::newRow("150 on 24 V, 1181") << quint16(0x0296) << 1181u << Charge{} << six << "24 V" << 100.0;
    QTest::newRow("200 on 48 V, 1731") << quint16(200) << 1731u
                                        << Charge{57.6, 54.0, 60.0, 10800, 3600, 90, 0, 48} << six << "48 V" << 100.0;
    QTest::newRow("250 on 12 V, 1800") << quint16(0x0100 | 250) << 1800u
                                        << Charge{14.4, 13.6, 15.0, 0, 0, 364, 10, 12} << six << "12 V" << 100.0;
    QTest::newRow("251 on 96 V, 1800") << quint16(0x0100 | 251) << 1800u
                                        << Charge{115.2, 108.0, 120.0, 64800, 21600, 1, 2, 96} << ten << "96 V" << 150.0;
}

void TestConfigPageBasic::loadsByModelAndFirmware()
{
    QFETCH(quint16, unitWord);
    QFETCH(quint32, revision);
    QFETCH(Charge, charge);
    QFETCH(QStringList, quickSet);
    QFETCH(QString, chosen);
    QFETCH(double, absorbMaximum);

    BasicRig rig(revision);
    rig.controller.setRegister(4101, unitWord);
    rig.controller.setRegister(4207, 7);
    rig.controller.setRegister(4164, 13);
    // The controller's clock: 13:30:07 on 25 December 2024, day 360.
    rig.controller.setRegisters(4214, {0x1E07, 0x000D, 0x0C19, 2024, 360});
    QVERIFY(rig.open(charge));
    ConfigPageBasic *page = rig.page;

    QCOMPARE(page->NameField()->text(), QStringLiteral("DEMO"));
    QStringList offered;
    for (int i = 0; i < page->QuickSet()->count(); ++i)
        offered.append(page->QuickSet()->itemText(i));
    QCOMPARE(offered, quickSet);
    QCOMPARE(page->QuickSet()->currentText(), chosen);
    QCOMPARE(page->AbsorbVolts()->maximum(), absorbMaximum);
    QCOMPARE(page->EqualizeVolts()->maximum(), absorbMaximum);
    QCOMPARE(page->AbsorbVolts()->minimum(), 10.1);
    QCOMPARE(page->AbsorbVolts()->value(), charge.absorb);
    QCOMPARE(page->FloatVolts()->value(), charge.floatVolts);
    QCOMPARE(page->FloatVolts()->maximum(), charge.absorb - 0.1);
    QCOMPARE(page->EqualizeVolts()->value(), charge.equalize);
    QCOMPARE(page->EqualizeVolts()->minimum(), charge.absorb);
    QCOMPARE(page->AbsorbTime()->totalSeconds(), int(charge.absorbSeconds));
    QCOMPARE(page->EqualizeTime()->totalSeconds(), int(charge.equalizeSeconds));
    QVERIFY(page->AutoEqualize()->isChecked());
    QCOMPARE(page->EqualizeInterval()->value(), int(charge.intervalDays));
    QCOMPARE(page->EqualizeRetry()->value(), int(charge.retryDays));
    QVERIFY(page->EqualizeInterval()->isEnabled());
    // An LED mode past the list shows no choice and waits for one.
    QCOMPARE(page->LedFunction()->currentIndex(), -1);
    QCOMPARE(page->LedGroup()->NoteText(),
             QStringLiteral("The controller's LED mode (code 7) is none of this list: choose a mode to write one."));
    QCOMPARE(page->Mppt()->ModeList()->currentText(), QStringLiteral("Micro Hydro"));
    QCOMPARE(page->Mppt()->ActiveList()->currentText(), QStringLiteral("On"));
    for (ConfigMenuGroup *g : page->Groups()) {
        QVERIFY2(g->CanCommit() == (g != page->LedGroup()), qPrintable(g->title() + u' ' + g->NoteText()));
        QVERIFY(g->isEnabled());
    }
    for (QPushButton *b : {page->AbsorbForce(), page->FloatForce(), page->StartEqualize(), page->StopEqualize(),
                           page->Reboot()})
        QVERIFY(b->isEnabled());
    QVERIFY(page->isVisible());
    if (revision == 1181)
        QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*page->Content()), QStringLiteral("config-basic-groups")));

    // The clock is read with the page and goes no further.
    QVERIFY(page->ControllerClock());
    QCOMPARE(page->ControllerClock()->DateTime(), QDateTime(QDate(2024, 12, 25), QTime(13, 30, 7)));
    QCOMPARE(page->ControllerClock()->dayOfWeek, 1);
    QCOMPARE(page->ControllerClock()->dayOfYear, 360);
    QVERIFY(openBoxes().isEmpty());
    QCOMPARE(rig.writes().size(), 0);
}

void TestConfigPageBasic::batteryCommit_data()
{
    QTest::addColumn<QString>("voltage"); // chosen; empty: left as loaded
    QTest::addColumn<int>("answer");      // to the question, if one comes
    QTest::addColumn<bool>("autoEqualize");
    QTest::addColumn<QList<Write>>("writes");

    const QList<Write> unchanged{{4149, {288, 270, 300}}, {4154, {7200}}, {4162, {5400, 28}}, {4159, {3}}, store()};
    QTest::newRow("voltage unchanged: no question") << QString() << 0 << true << unchanged;
    QTest::newRow("voltage unchanged, auto equalize off")
        << QString() << 0 << false
        << QList<Write>{{4149, {288, 270, 300}}, {4154, {7200}}, {4162, {5400, 0}}, {4159, {0}}, store()};
    QTest::newRow("48 V, Yes") << QStringLiteral("48 V") << int(QMessageBox::Yes) << true
                               << QList<Write>{{4245, {48}}, {4149, {572, 544, 572}}, {4154, {7200}},
                                               {4162, {5400, 28}}, {4159, {3}}, store()};
    QTest::newRow("48 V, No") << QStringLiteral("48 V") << int(QMessageBox::No) << true << QList<Write>{};
}

void TestConfigPageBasic::batteryCommit()
{
    QFETCH(QString, voltage);
    QFETCH(int, answer);
    QFETCH(bool, autoEqualize);
    QFETCH(QList<Write>, writes);

    BasicRig rig;
    QVERIFY(rig.open());
    ConfigPageBasic *page = rig.page;

    if (!voltage.isEmpty())
        QVERIFY(choose(page->QuickSet(), voltage));
    if (!autoEqualize)
        QTest::mouseClick(page->AutoEqualize(), Qt::LeftButton);
    QVERIFY(!page->AutoEqualize()->isChecked() == !autoEqualize);
    QTest::mouseClick(page->BatteryGroup()->CommitButton(), Qt::LeftButton);

    QMessageBox *question = boxWithText(ConfigPageBasic::WarningText(48));
    QCOMPARE(bool(question), !voltage.isEmpty());
    if (question) {
        QCOMPARE(question->windowTitle(), ConfigPageBasic::WARNING_TITLE);
        QCOMPARE(question->text(),
                 QStringLiteral("This will change the Battery Voltage to 48 Volts\n Are you sure that you want to continue?"));
        // Nothing goes out while the question waits, and the poll goes on.
        QVERIFY(rig.pollsPass(4));
        QCOMPARE(rig.writes().size(), 0);
        Rig::tick(rig.menu);
        question->button(QMessageBox::StandardButton(answer))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->BatteryQuestion(), WAIT_MS);
    }
    QCOMPARE(expect(settledWrites(rig)), expect(writes));

    if (answer == QMessageBox::No) {
        // Declined: the next reply puts back every value of the page.
        QCOMPARE(page->AbsorbVolts()->value(), 57.2);
        QVERIFY(Rig::tickUntil(rig.menu, [&] { return page->QuickSet()->currentText() == QStringLiteral("24 V"); }));
        QCOMPARE(page->AbsorbVolts()->value(), 28.8);
        QCOMPARE(page->FloatVolts()->value(), 27.0);
        QCOMPARE(page->EqualizeVolts()->value(), 30.0);
        QCOMPARE(page->AbsorbTime()->totalSeconds(), 7200);
    } else {
        // A commit does not reload: the page shows what was written.
        Rig::tick(rig.menu);
        QCOMPARE(page->AbsorbVolts()->value(), voltage.isEmpty() ? 28.8 : 57.2);
    }
}

void TestConfigPageBasic::batteryNotWrittenWithoutLimits_data()
{
    QTest::addColumn<quint16>("unitWord");
    QTest::addColumn<quint16>("nominal");
    QTest::addColumn<QString>("note");
    QTest::newRow("unknown model") << quint16(0x0263) << quint16(24) << ConfigPageBasic::UNKNOWN_MODEL_NOTE.arg(99);
    QTest::newRow("96 V on a 150") << quint16(150) << quint16(96) << ConfigPageBasic::UNLISTED_VOLTAGE_NOTE.arg(96);
    QTest::newRow("30 V on a 251") << quint16(251) << quint16(30) << ConfigPageBasic::UNLISTED_VOLTAGE_NOTE.arg(30);
}

void TestConfigPageBasic::batteryNotWrittenWithoutLimits()
{
    QFETCH(quint16, unitWord);
    QFETCH(quint16, nominal);
    QFETCH(QString, note);

    BasicRig rig;
    rig.controller.setRegister(4101, unitWord);
    Charge charge;
    charge.nominal = nominal;
    QVERIFY(rig.open(charge));
    ConfigPageBasic *page = rig.page;

    ConfigMenuGroup *battery = page->BatteryGroup();
    QCOMPARE(battery->NoteText(), note);
    QVERIFY(!battery->CommitButton()->isEnabled());
    QCOMPARE(page->QuickSet()->currentIndex(), nominal == 24 ? 1 : -1);
    // Shown as read, not to be edited or preset.
    QCOMPARE(page->AbsorbVolts()->value(), 28.8);
    QCOMPARE(page->FloatVolts()->value(), 27.0);
    for (QWidget *w : {static_cast<QWidget *>(page->QuickSet()), static_cast<QWidget *>(page->AbsorbVolts()),
                       static_cast<QWidget *>(page->FloatVolts()), static_cast<QWidget *>(page->EqualizeVolts()),
                       static_cast<QWidget *>(page->AutoEqualize()), static_cast<QWidget *>(page->EqualizeInterval())})
        QVERIFY(!w->isEnabled());
    QTest::mouseClick(battery->CommitButton(), Qt::LeftButton);
    emit page->QuickSet()->activated(0);
    QCOMPARE(page->AbsorbVolts()->value(), 28.8);
    // The other groups and the force buttons do not depend on it.
    QVERIFY(page->LedGroup()->CanCommit());
    QVERIFY(page->AbsorbForce()->isEnabled());
    QVERIFY(openBoxes().isEmpty());
    QVERIFY(rig.pollsPass(6));
    QCOMPARE(rig.writes().size(), 0);
}

void TestConfigPageBasic::quickSetPresetsAndWritesNothing()
{
    BasicRig rig;
    QVERIFY(rig.open());
    ConfigPageBasic *page = rig.page;
    // The Advanced page's "Limits" steppers as the voltage rules reach them.
    LimitSteppers limits(page, 26.0, 29.5);

    struct Preset
    {
        QString voltage;
        double absorb, floatVolts, maximumVolts, minimumVolts;
        quint32 amps;
    };
    // 48 V, then back down: the bounds 48 V left on the Advanced steppers do
    // not hold the 24 V values up.
    for (const Preset &p : {Preset{"48 V", 57.2, 54.4, 58.4, 52.8, 86}, Preset{"24 V", 28.6, 27.2, 29.2, 26.4, 94},
                            Preset{"12 V", 14.3, 13.6, 14.6, 13.2, 96}}) {
        page->AbsorbTime()->setTotalMinutes(45);
        QVERIFY(choose(page->QuickSet(), p.voltage));
        QCOMPARE(page->AbsorbVolts()->value(), p.absorb);
        QCOMPARE(page->EqualizeVolts()->value(), p.absorb);
        QCOMPARE(page->FloatVolts()->value(), p.floatVolts);
        QCOMPARE(page->FloatVolts()->maximum(), p.absorb - 0.1);
        QCOMPARE(page->AbsorbTime()->totalMinutes(), 120);
        QCOMPARE(limits.maximum.value(), p.maximumVolts);
        QCOMPARE(limits.minimum.value(), p.minimumVolts);
        QCOMPARE(limits.amps, p.amps);
    }
    QVERIFY(openBoxes().isEmpty());
    QVERIFY(rig.pollsPass(6));
    QCOMPARE(rig.writes().size(), 0);
}

void TestConfigPageBasic::voltageRulesHoldTheStagesInOrder()
{
    BasicRig rig;
    Charge charge{14.3, 13.6, 14.3};
    charge.nominal = 12;
    QVERIFY(rig.open(charge));
    ConfigPageBasic *page = rig.page;
    LimitSteppers limits(page, 14.0, 14.5);

    QCOMPARE(page->FloatVolts()->maximum(), 14.2);
    QCOMPARE(page->EqualizeVolts()->minimum(), 14.3);
    page->FloatVolts()->setValue(14.5);
    QCOMPARE(page->FloatVolts()->value(), 14.2);
    page->EqualizeVolts()->setValue(14.0);
    QCOMPARE(page->EqualizeVolts()->value(), 14.3);

    // Lower absorb: float follows one tenth below it, and "Minimum Volts"
    // above the new float comes down to it.
    type(page->AbsorbVolts(), QStringLiteral("13.0"));
    QCOMPARE(page->FloatVolts()->value(), 12.9);
    QCOMPARE(page->FloatVolts()->maximum(), 12.9);
    QCOMPARE(page->EqualizeVolts()->minimum(), 13.0);
    QCOMPARE(page->EqualizeVolts()->value(), 14.3);
    QCOMPARE(limits.minimum.value(), 12.9);
    QCOMPARE(limits.minimum.maximum(), 12.9);
    QCOMPARE(limits.maximum.value(), 14.5);

    // Raise it past equalize: equalize and "Maximum Volts" come up.
    type(page->AbsorbVolts(), QStringLiteral("15.0"));
    QCOMPARE(page->EqualizeVolts()->value(), 15.0);
    QCOMPARE(limits.maximum.value(), 15.0);
    QCOMPARE(limits.maximum.minimum(), 15.0);
    QCOMPARE(page->FloatVolts()->value(), 12.9);

    // A float at its maximum is written as that many tenths.
    type(page->AbsorbVolts(), QStringLiteral("16.2"));
    type(page->FloatVolts(), QStringLiteral("16.1"));
    QCOMPARE(page->FloatVolts()->value(), 16.1);
    QTest::mouseClick(page->BatteryGroup()->CommitButton(), Qt::LeftButton);
    const QList<Write> w = settledWrites(rig);
    QVERIFY2(w.size() == 5, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 4149u);
    QCOMPARE(w[0].words, (QList<quint16>{162, 161, 162}));
    // The rules only narrow the Advanced steppers.
    QCOMPARE(limits.maximum.minimum(), 16.2);
    QCOMPARE(limits.minimum.maximum(), 12.9);
}

void TestConfigPageBasic::autoEqualizeRestoresWhatWasLoaded()
{
    BasicRig rig;
    Charge charge;
    charge.intervalDays = 0;
    charge.retryDays = 4;
    QVERIFY(rig.open(charge));
    ConfigPageBasic *page = rig.page;

    QSpinBox *interval = page->EqualizeInterval();
    QSpinBox *retry = page->EqualizeRetry();
    QVERIFY(!page->AutoEqualize()->isChecked());
    QCOMPARE(interval->value(), 0);
    QCOMPARE(retry->value(), 0);
    QVERIFY(!interval->isEnabled());
    QVERIFY(!retry->isEnabled());

    QTest::mouseClick(page->AutoEqualize(), Qt::LeftButton);
    QCOMPARE(interval->value(), 1);
    QCOMPARE(interval->minimum(), 1);
    QCOMPARE(interval->maximum(), 364);
    QCOMPARE(retry->value(), 4);
    QVERIFY(interval->isEnabled() && retry->isEnabled());
    type(interval, QStringLiteral("30"));
    QCOMPARE(interval->value(), 30);
    QTest::mouseClick(page->BatteryGroup()->CommitButton(), Qt::LeftButton);
    QCOMPARE(expect(settledWrites(rig)), expect({{4149, {288, 270, 300}},
                                                {4154, {7200}},
                                                {4162, {5400, 30}},
                                                {4159, {4}},
                                                store()}));

    QTest::mouseClick(page->AutoEqualize(), Qt::LeftButton);
    QCOMPARE(interval->value(), 0);
    QCOMPARE(retry->value(), 0);
    QVERIFY(!interval->isEnabled() && !retry->isEnabled());
}

void TestConfigPageBasic::nameRenamesTheRowAndTheSwitcher()
{
    BasicRig rig;
    QVERIFY(rig.open());
    ConfigPageBasic *page = rig.page;
    VantrelNameWindow *switcher = rig.app->nameWindow();
    QVERIFY(switcher->Names().contains(QStringLiteral("DEMO")));

    // An edit not committed before the name: lost when the page reloads.
    type(page->AbsorbVolts(), QStringLiteral("29.4"));
    rig.app->pollLoop()->pollTimer().stop();
    page->NameField()->setText(QStringLiteral("abc"));
    QTest::mouseClick(page->NameGroup()->CommitButton(), Qt::LeftButton);

    // Renamed at once, before the write goes out.
    QCOMPARE(rig.writes(4210).size(), 0);
    QCOMPARE(rig.panel()->DeviceName(), QStringLiteral("abc"));
    QCOMPARE(switcher->VantrelName(), QStringLiteral("abc"));
    QVERIFY(switcher->Names().contains(QStringLiteral("abc")));
    QVERIFY(!switcher->Names().contains(QStringLiteral("DEMO")));
    QVERIFY(!page->NameGroup()->CanCommit());

    rig.app->pollLoop()->pollTimer().start();
    QCOMPARE(expect(settledWrites(rig)), expect({{4210, {quint16('b' << 8 | 'a'), quint16('c'), 0, 0}}}));
    QCOMPARE(rig.controller.registerValue(4211), std::optional<quint16>('c'));
    QVERIFY(Rig::tickUntil(rig.menu, [&] { return page->AbsorbVolts()->value() == 28.8; }));
    QCOMPARE(page->NameField()->text(), QStringLiteral("abc"));
    QVERIFY(page->NameGroup()->CanCommit());
    // Once the poll has read the name back, the row keeps it.
    QVERIFY(rig.pollsPass(8));
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel()->DeviceName(), QStringLiteral("abc"), WAIT_MS);
    QCOMPARE(switcher->VantrelName(), QStringLiteral("abc"));
}

void TestConfigPageBasic::nameRefusedUnlessTheControllerCanHoldIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal"); // empty: written
    QTest::addColumn<QList<quint16>>("words");

    QTest::newRow("eight") << QStringLiteral("Pump1234") << QString()
                           << QList<quint16>{0x7550, 0x706D, 0x3231, 0x3433};
    QTest::newRow("Latin-1") << QStringLiteral("Caf\u00E9") << QString() << QList<quint16>{0x6143, 0xE966, 0, 0};
    QTest::newRow("nine") << QStringLiteral("ABCDEFGHI") << ConfigPageBasic::NAME_TOO_LONG.arg("ABCDEFGHI").arg(9)
                          << QList<quint16>{};
    QTest::newRow("euro sign") << QStringLiteral("5\u20AC") << ConfigPageBasic::NAME_UNSTORABLE.arg("\"\u20AC\"")
                               << QList<quint16>{};
    QTest::newRow("two unstorable") << QStringLiteral("a\tb\u2713\t")
                                    << ConfigPageBasic::NAME_UNSTORABLE.arg("U+0009, \"\u2713\"") << QList<quint16>{};
    QTest::newRow("empty") << QString() << ConfigPageBasic::NAME_EMPTY << QList<quint16>{};
}

void TestConfigPageBasic::nameRefusedUnlessTheControllerCanHoldIt()
{
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QFETCH(QList<quint16>, words);

    BasicRig rig;
    QVERIFY(rig.open());
    ConfigPageBasic *page = rig.page;
    page->NameField()->setText(name);
    // Pasted or typed, nothing is cut.
    QCOMPARE(page->NameField()->text(), name);
    QTest::mouseClick(page->NameGroup()->CommitButton(), Qt::LeftButton);

    if (refusal.isEmpty()) {
        QVERIFY(openBoxes().isEmpty());
        QCOMPARE(rig.panel()->DeviceName(), name);
        QCOMPARE(expect(settledWrites(rig)), expect({{4210, words}}));
        return;
    }
    QVERIFY2(boxWithText(refusal), qPrintable(refusal));
    QCOMPARE(rig.panel()->DeviceName(), QStringLiteral("DEMO"));
    QVERIFY(page->NameGroup()->CanCommit());
    QVERIFY(rig.pollsPass(6));
    QCOMPARE(rig.writes().size(), 0);
}

void TestConfigPageBasic::ledMode_data()
{
    QTest::addColumn<quint16>("loaded");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    QTest::newRow("4: Comm Test") << quint16(4) << "Comm Test" << QString();
    // Past the list: no choice, and nothing written until the user makes one.
    QTest::newRow("7: none") << quint16(7) << QString()
                             << "The controller's LED mode (code 7) is none of this list: choose a mode to write one.";
}

void TestConfigPageBasic::ledMode()
{
    QFETCH(quint16, loaded);
    QFETCH(QString, shown);
    QFETCH(QString, note);

    BasicRig rig;
    rig.controller.setRegister(4207, loaded);
    QVERIFY(rig.open());
    ConfigPageBasic *page = rig.page;
    QComboBox *led = page->LedFunction();
    QStringList labels;
    for (int i = 0; i < led->count(); ++i)
        labels.append(led->itemText(i));
    QCOMPARE(labels, (QStringList{"Off", "Tovin Mode", "Blinky", "LED 1", "Comm Test", "Net Test"}));
    QCOMPARE(led->currentText(), shown);
    QCOMPARE(page->LedGroup()->NoteText(), note);
    if (!note.isEmpty())
        QTest::mouseClick(page->LedGroup()->CommitButton(), Qt::LeftButton);
    QVERIFY(choose(led, QStringLiteral("Blinky")));
    QCOMPARE(page->LedGroup()->NoteText(), QString());
    QVERIFY(rig.pollsPass(2));
    QCOMPARE(rig.writes().size(), 0);
    QTest::mouseClick(page->LedGroup()->CommitButton(), Qt::LeftButton);
    QCOMPARE(expect(settledWrites(rig)), expect({{4207, {2}}, store()}));
}

void TestConfigPageBasic::durationsWriteOnlyWhatTheyShow_data()
{
    QTest::addColumn<bool>("absorb"); // else the equalize time
    QTest::addColumn<quint16>("loaded"); // seconds, as the controller holds them
    QTest::addColumn<QString>("hours");  // typed; null: left as loaded
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("written"); // seconds, once the hours are stepped down (within the bounds)

    QTest::newRow("25:00 typed into the 18-hour absorb time")
        << true << quint16(7200) << "25" << "Absorb Time 25:00 is above its maximum of 18:00." << 18 * 3600;
    QTest::newRow("07:00 typed into the 6-hour equalize time")
        << false << quint16(3600) << "07" << "Equalize Time 07:00 is above its maximum of 06:00." << 6 * 3600;
    QTest::newRow("absorb hours left empty")
        << true << quint16(7200) << "" << "Absorb Time is not complete: its hours field is empty." << 0;
    QTest::newRow("18:05 loaded into the absorb time")
        << true << quint16(65100) << QString() << "Absorb Time 18:05 is above its maximum of 18:00." << 17 * 3600 + 300;
}

void TestConfigPageBasic::durationsWriteOnlyWhatTheyShow()
{
    QFETCH(bool, absorb);
    QFETCH(quint16, loaded);
    QFETCH(QString, hours);
    QFETCH(QString, note);
    QFETCH(int, written);

    BasicRig rig;
    Charge charge;
    (absorb ? charge.absorbSeconds : charge.equalizeSeconds) = loaded;
    QVERIFY(rig.open(charge));
    ConfigPageBasic *page = rig.page;
    SM_DurationEntry *entry = absorb ? page->AbsorbTime() : page->EqualizeTime();
    ConfigMenuGroup *battery = page->BatteryGroup();
    if (!hours.isNull()) {
        QVERIFY(battery->CanCommit());
        entry->hourText->setFocus();
        entry->hourText->selectAll();
        QTest::keyClick(entry->hourText, Qt::Key_Delete);
        QTest::keyClicks(entry->hourText, hours);
        page->AbsorbVolts()->setFocus();
    }
    // Shown as it stands, the note names why, nothing goes out.
    QCOMPARE(entry->hourText->text(), hours.isNull() ? QStringLiteral("18") : hours);
    QCOMPARE(battery->NoteText(), note);
    QVERIFY(!battery->CommitButton()->isEnabled());
    QTest::mouseClick(battery->CommitButton(), Qt::LeftButton);
    QVERIFY(rig.pollsPass(6));
    QCOMPARE(rig.writes().size(), 0);

    // Once it may be written, it is written as shown.
    entry->hourText->setFocus();
    entry->stepDown();
    QCOMPARE(battery->NoteText(), QString());
    QTest::mouseClick(battery->CommitButton(), Qt::LeftButton);
    const QList<Write> w = settledWrites(rig);
    QVERIFY2(w.size() == 5, qPrintable(describe(w)));
    QCOMPARE(w[absorb ? 1 : 2].words.first(), quint16(written));
}

void TestConfigPageBasic::loadedOutsideARangeWaitsForAChoice_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Charge>("charge");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    QTest::addColumn<Write>("written"); // after one step down

    Charge high;
    high.floatVolts = 29.0; // above absorb less a tenth
    QTest::newRow("float above absorb")
        << "float" << high << "29.0"
        << "Float Volts holds 29.0 on the controller, above its maximum of 28.7: choose a value to write it."
        << Write{4149, {288, 287, 300}};
    Charge interval;
    interval.intervalDays = 400;
    QTest::newRow("interval of 400 days")
        << "interval" << interval << "400"
        << "Interval (days) holds 400 on the controller, above its maximum of 364: choose a value to write it."
        << Write{4162, {5400, 364}};
    Charge retry;
    retry.retryDays = 15;
    QTest::newRow("15 retry days")
        << "retry" << retry << "15"
        << "Retry (days) holds 15 on the controller, above its maximum of 10: choose a value to write it."
        << Write{4159, {10}};
}

void TestConfigPageBasic::loadedOutsideARangeWaitsForAChoice()
{
    QFETCH(QString, control);
    QFETCH(Charge, charge);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    QFETCH(Write, written);

    BasicRig rig;
    QVERIFY(rig.open(charge));
    ConfigPageBasic *page = rig.page;
    QAbstractSpinBox *spin = control == u"float"      ? static_cast<QAbstractSpinBox *>(page->FloatVolts())
                             : control == u"interval" ? static_cast<QAbstractSpinBox *>(page->EqualizeInterval())
                                                      : static_cast<QAbstractSpinBox *>(page->EqualizeRetry());
    ConfigMenuGroup *battery = page->BatteryGroup();
    QCOMPARE(spin->text(), shown);
    QCOMPARE(battery->NoteText(), note);
    QTest::mouseClick(battery->CommitButton(), Qt::LeftButton);
    // Leaving the field untouched changes nothing.
    spin->setFocus();
    page->NameField()->setFocus();
    QCOMPARE(spin->text(), shown);
    QVERIFY(rig.pollsPass(6));
    QCOMPARE(rig.writes().size(), 0);

    // A step lands within the range: what it shows goes out.
    spin->stepDown();
    QCOMPARE(battery->NoteText(), QString());
    QTest::mouseClick(battery->CommitButton(), Qt::LeftButton);
    const QList<Write> w = settledWrites(rig);
    QVERIFY2(w.size() == 5, qPrintable(describe(w)));
    bool found = false;
    for (const Write &x : w)
        found = found || (x.reg == written.reg && x.words == written.words);
    QVERIFY2(found, qPrintable(describe(w)));
}

void TestConfigPageBasic::commandButtons_data()
{
    QTest::addColumn<QStringList>("presses"); // before the next reply
    QTest::addColumn<QList<Write>>("writes");
    const quint16 f = FORCE_FLAGS;
    QTest::newRow("absorb Force") << QStringList{"absorb"} << QList<Write>{{4160, {quint16(f | 64)}}};
    QTest::newRow("float Force") << QStringList{"float"} << QList<Write>{{4160, {quint16(f | 32)}}};
    QTest::newRow("Start Eq, Stop Eq")
        << QStringList{"start", "stop"} << QList<Write>{{4160, {quint16(f | 128)}}, {4160, {quint16(f & ~128)}}};
    QTest::newRow("Reboot") << QStringList{"reboot"}
                            << QList<Write>{{4186, {quint16(ENABLE_FLAGS_2 | 4)}}, {4160, {quint16(f | 256)}}};
}

void TestConfigPageBasic::commandButtons()
{
    QFETCH(QStringList, presses);
    QFETCH(QList<Write>, writes);

    BasicRig rig;
    QVERIFY(rig.open());
    ConfigPageBasic *page = rig.page;
    const QHash<QString, QPushButton *> buttons{{"absorb", page->AbsorbForce()},
                                                {"float", page->FloatForce()},
                                                {"start", page->StartEqualize()},
                                                {"stop", page->StopEqualize()},
                                                {"reboot", page->Reboot()}};
    QCOMPARE(page->Reboot()->toolTip(), QStringLiteral("Forces the Vantrel to Reboot"));
    for (const QString &p : presses)
        QTest::mouseClick(buttons.value(p), Qt::LeftButton);
    // No question and no store-to-memory write.
    QVERIFY(openBoxes().isEmpty());
    QCOMPARE(expect(settledWrites(rig)), expect(writes));
}

void TestConfigPageBasic::lockedControllerGetsNothing()
{
    BasicRig rig;
    rig.controller.setRegister(4130, ConfigMenuLocal::LOCK_BIT);
    QVERIFY(rig.open());
    ConfigPageBasic *page = rig.page;
    QVERIFY(rig.menu->Locked());
    // Loaded all the same, so nothing is lost once unlocked.
    QCOMPARE(page->AbsorbVolts()->value(), 28.8);
    for (ConfigMenuGroup *g : page->Groups()) {
        QVERIFY2(!g->isEnabled(), qPrintable(g->title()));
        QVERIFY(g->Loaded());
    }
    for (QPushButton *b : {page->AbsorbForce(), page->FloatForce(), page->StartEqualize(), page->StopEqualize(),
                           page->Reboot()}) {
        QVERIFY(!b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QTest::mouseClick(page->BatteryGroup()->CommitButton(), Qt::LeftButton);
    QVERIFY(rig.pollsPass(6));
    QCOMPARE(rig.writes().size(), 0);

    rig.controller.setRegister(4130, 0);
    QVERIFY(Rig::tickUntil(rig.menu, [&] { return !rig.menu->Locked(); }));
    QVERIFY(page->Reboot()->isEnabled());
    QVERIFY(page->BatteryGroup()->CommitButton()->isEnabled());
}

QTEST_MAIN(TestConfigPageBasic)
#include "tst_ConfigPageBasic.moc"
