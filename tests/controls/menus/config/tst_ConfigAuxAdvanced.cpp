// The Advanced page of the Config menu in the running application (see
// ConfigMenuRig.h): the aux outputs, current limits, temperature
// compensation, battery status meter and USB mode, against the loopback
// test controller.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "controls/PollLoop.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/menus/config/ConfigAuxOutputs.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPageAdvanced.h"
#include "controls/menus/config/ConfigPageBasic.h"
#include "modules/VantrelRegisterConversions.h"
#include "support/ConfigMenuRig.h"
#include "support/MessageBoxes.h"
#include "support/ViewArtifacts.h"

namespace {

using C = VantrelRegisterConversions;
using namespace ConfigMenuRig;

constexpr quint16 STORE = 0x0004; // register 4160 with the demo's force flags 0
constexpr quint16 FILLER = 0xFFFF;

quint16 word(double value)
{
    return quint16(qint16(std::lround(value * 10)));
}

// The aux block as loaded: every register a value of its own.
void loadAuxBlock(LoopbackController &c)
{
    c.setRegisters(4165, {
                             0x8107,      // AUX 1 "PV V On High" off, AUX 2 "Diversion Low" on
                             word(12.5),  // 4166
                             50,          // 4167 delay 5.0 s
                             300,         // 4168 hold 30.0 s
                             3,           // 4169 width
                             0x1234,      // 4170
                             0x5678,      // 4171
                             word(14.0),  // 4172
                             word(13.5),  // 4173
                             word(-1.0),  // 4174
                             word(1.0),   // 4175
                             word(-2.0),  // 4176
                             word(0.5),   // 4177
                             word(60.0),  // 4178
                             word(70.0),  // 4179
                             0x9ABC,      // 4180
                             word(80.0),  // 4181
                             0x2005,      // 4182
                         });
    c.setRegister(4186, 0x0A10);
}

struct Opened
{
    ConfigMenuLocal *menu = nullptr;
    ConfigPageAdvanced *page = nullptr;
    ConfigAuxOutputs *aux = nullptr;
};

// A new Config menu that has read the Settings page, on its Advanced page.
Opened openAdvanced(Rig &rig)
{
    Opened o;
    o.menu = rig.openConfig();
    if (!o.menu)
        return {};
    Rig::tick(o.menu);
    if (!rig.showPage(o.menu, ConfigMenuLocal::SUBMENU_VANTREL_ADVANCED))
        return {};
    o.page = o.menu->AdvancedPage();
    o.aux = o.page->Aux();
    return o;
}

Opened startAdvanced(Rig &rig)
{
    rig.start();
    return openAdvanced(rig);
}

// Commits and waits for `count` writes in all to have been answered.
QList<Write> commitAndWait(Rig &rig, ConfigMenuGroup *group, qsizetype count)
{
    group->CommitButton()->click();
    if (!QTest::qWaitFor([&] { return rig.writes().size() >= count && rig.writesDone(); }, WAIT_MS))
        return {};
    return rig.writes();
}

// Waits for the device's register cache to hold the controller's word.
bool cached(Rig &rig, uint reg, quint32 value)
{
    return QTest::qWaitFor(
        [&] { return rig.container(rig.controller)->dictionary()->ReadValues({reg}).value(0).toUInt() == value; },
        WAIT_MS);
}

} // namespace

class TestConfigAuxAdvanced : public QObject
{
    Q_OBJECT

private slots:
    void auxCommitWritesTheWholeBlockAndOnlyItsFlagBit();
    void functionsShowTheirThresholds();
    void gapRules();
    void choosingAFunctionShowsWhatWasLoadedOrCommitted();
    void unknownCodesAreWrittenOnlyOnceChosen();
    void queuedFlagWritesOfTwoGroupsBothStay_data();
    void queuedFlagWritesOfTwoGroupsBothStay();

    void limitsPerModel_data();
    void limitsPerModel();
    void limitsCommit();
    void typedPastABoundIsRefused_data();
    void typedPastABoundIsRefused();
    void basicPageReachesTheLimits();
    void revisionDependentWrites_data();
    void revisionDependentWrites();
    void temperatureCompensationWord();
    void usbMode();
    void indicatorAndTargetFollowEveryReply();
};

void TestConfigAuxAdvanced::auxCommitWritesTheWholeBlockAndOnlyItsFlagBit()
{
    Rig rig;
    loadAuxBlock(rig.controller);
    const Opened o = startAdvanced(rig);
    QVERIFY(o.aux);
    ConfigAuxOutputs *aux = o.aux;
    QVERIFY(aux->Group()->CanCommit());
    QCOMPARE(aux->Group()->CommitButton()->toolTip(), ConfigAuxOutputs::COMMIT_TOOLTIP);

    QCOMPARE(aux->Aux1Function()->currentText(), QStringLiteral("PV V On High"));
    QCOMPARE(aux->Aux1Enable()->currentText(), QStringLiteral("Off"));
    QCOMPARE(aux->Aux2Function()->currentText(), QStringLiteral("Diversion Low"));
    QCOMPARE(aux->Aux2Enable()->currentText(), QStringLiteral("On"));
    QCOMPARE(aux->Aux1LowLabel()->text(), QStringLiteral("Off Volts"));
    QCOMPARE(aux->Aux1LowVoltage()->value(), 60.0);
    QCOMPARE(aux->Aux1HighLabel()->text(), QStringLiteral("On Volts"));
    QCOMPARE(aux->Aux1HiVoltage()->value(), 70.0);
    QVERIFY(aux->Aux1Delay()->isVisible() && aux->Aux1Hold()->isVisible());
    QCOMPARE(aux->Aux1Delay()->value(), 5.0);
    QCOMPARE(aux->Aux1Hold()->value(), 30.0);
    QCOMPARE(aux->Aux2LowVoltage()->value(), 13.5);
    QCOMPARE(aux->Aux2HiVoltage()->value(), 3.0);
    QCOMPARE(aux->Aux2BrindorDcAc()->currentText(), QStringLiteral("AC"));

    aux->Aux1LowVoltage()->setValue(62.0);
    aux->Aux1Delay()->setValue(7.5);
    aux->Aux2LowVoltage()->setValue(14.2);
    aux->Aux2HiVoltage()->setValue(4);
    QVERIFY(choose(aux->Aux2BrindorDcAc(), QStringLiteral("DC")));
    QList<Write> w = commitAndWait(rig, aux->Group(), 3);
    QVERIFY2(w.size() == 3, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 4165u);
    QCOMPARE(w[0].words, QList<quint16>({0x8107, word(12.5), 75, 300, 4, FILLER, FILLER, word(14.0), word(14.2), word(-1.0),
                                word(1.0), word(-2.0), word(0.5), word(62.0), word(70.0), FILLER, word(80.0),
                                0x2005}));
    QCOMPARE(w[1].reg, 4186u);
    QCOMPARE(w[1].words, QList<quint16>{0x0A11});
    QCOMPARE(w[2].reg, 4160u);
    QCOMPARE(w[2].words, QList<quint16>{STORE});
    QCOMPARE(rig.controller.registerValue(4170), std::optional<quint16>(FILLER));
    QCOMPARE(rig.controller.registerValue(4182), std::optional<quint16>(0x2005));

    // Another function: its own thresholds, what was committed before stays.
    QVERIFY(choose(aux->Aux1Function(), QStringLiteral("Waste Not High")));
    QCOMPARE(aux->Aux1LowLabel()->text(), QStringLiteral("Relative - (V)"));
    QCOMPARE(aux->Aux1LowVoltage()->value(), -1.0);
    QCOMPARE(aux->Aux1HiVoltage()->value(), 1.0);
    aux->Aux1LowVoltage()->setValue(-0.5);
    QVERIFY(choose(aux->Aux2BrindorDcAc(), QStringLiteral("AC")));
    w = commitAndWait(rig, aux->Group(), 6);
    QVERIFY2(w.size() == 6, qPrintable(describe(w)));
    QCOMPARE(w[3].words, QList<quint16>({0x8103, word(12.5), 75, 300, 4, FILLER, FILLER, word(14.0), word(14.2), 0xFFFB,
                                word(1.0), word(-2.0), word(0.5), word(62.0), word(70.0), FILLER, word(80.0),
                                0x2005}));
    QCOMPARE(w[4].words, QList<quint16>{0x0A10});
    QCOMPARE(w[5].reg, 4160u);
}

void TestConfigAuxAdvanced::functionsShowTheirThresholds()
{
    Rig rig;
    loadAuxBlock(rig.controller);
    const Opened o = startAdvanced(rig);
    QVERIFY(o.aux);
    ConfigAuxOutputs *aux = o.aux;
    const double m = 211; // the 150 model's highest aux volts

    struct Expect
    {
        const char *function;
        const char *lowLabel; // null: hidden
        double lowValue, lowMin, lowMax, lowStep;
        const char *highLabel;
        double highValue, highMin, highMax, highStep;
        bool times;
    };
    const Expect aux1[] = {
        {"Diversion", "Off Volts", 12.5, 9.3, m, 0.1, "On Volts", 14.0, 9.5, m, 0.1, true},
        {"PV V On Low", "On Volts", 60.0, 9.3, m, 0.1, "Off Volts", 70.0, 9.5, m, 0.1, true},
        {"Waste Not Low", "Relative - (V)", -1.0, -30, 30, 0.1, "Relative + (V)", 1.0, -30, 30, 0.1, true},
        {"Toggle Test", nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, false},
        {"Vent Fan Low", "Vent Off (V)", 14.0, 9.5, m, 0.1, nullptr, 0, 0, 0, 0, false},
        {"SOC% High", "Off SOC%", 14.0, 5, 99, 1, "On SOC%", 14.0, 7, 99, 1, false},
    };
    for (const Expect &e : aux1) {
        const QString name = QString::fromLatin1(e.function);
        QVERIFY(choose(aux->Aux1Function(), name));
        QCOMPARE(aux->Aux1LowVoltage()->isVisible(), e.lowLabel != nullptr);
        QCOMPARE(aux->Aux1HiVoltage()->isVisible(), e.highLabel != nullptr);
        QCOMPARE(aux->Aux1Delay()->isVisible(), e.times);
        QCOMPARE(aux->Aux1Hold()->isVisible(), e.times);
        if (e.lowLabel) {
            QCOMPARE(aux->Aux1LowLabel()->text(), QString::fromLatin1(e.lowLabel));
            QVERIFY2(aux->Aux1LowVoltage()->value() == e.lowValue && aux->Aux1LowVoltage()->minimum() == e.lowMin
                         && aux->Aux1LowVoltage()->maximum() == e.lowMax
                         && aux->Aux1LowVoltage()->singleStep() == e.lowStep,
                     qPrintable(name));
        }
        if (e.highLabel) {
            QCOMPARE(aux->Aux1HighLabel()->text(), QString::fromLatin1(e.highLabel));
            QVERIFY2(aux->Aux1HiVoltage()->value() == e.highValue && aux->Aux1HiVoltage()->minimum() == e.highMin
                         && aux->Aux1HiVoltage()->maximum() == e.highMax
                         && aux->Aux1HiVoltage()->singleStep() == e.highStep,
                     qPrintable(name));
        }
    }

    struct Expect2
    {
        const char *function;
        bool shown;
        double volts, voltsMin, voltsMax;
        bool brindor;
    };
    const Expect2 aux2[] = {
        {"Diversion High", true, 13.5, 0, m, false},
        {"Waste Not High", true, 0.5, -30, 30, false},
        {"PV V On Low", true, 80.0, 0, m, false},
        {"Brindor Control", true, 0.5, -30, 30, true},
        {"Druvel", false, 0, 0, 0, false},
    };
    for (const Expect2 &e : aux2) {
        const QString name = QString::fromLatin1(e.function);
        QVERIFY(choose(aux->Aux2Function(), name));
        QCOMPARE(aux->Aux2LowVoltage()->isVisible(), e.shown);
        QCOMPARE(aux->Aux2HiVoltage()->isVisible(), e.shown);
        QCOMPARE(aux->Aux2MaxVoltage()->isVisible(), e.brindor);
        QCOMPARE(aux->Aux2BrindorDcAc()->isVisible(), e.brindor);
        if (e.shown) {
            QCOMPARE(aux->Aux2LowLabel()->text(), QStringLiteral("Volts"));
            QCOMPARE(aux->Aux2HighLabel()->text(), QStringLiteral("Width"));
            QVERIFY2(aux->Aux2LowVoltage()->value() == e.volts && aux->Aux2LowVoltage()->minimum() == e.voltsMin
                         && aux->Aux2LowVoltage()->maximum() == e.voltsMax,
                     qPrintable(name));
            QVERIFY2(aux->Aux2HiVoltage()->value() == 3 && aux->Aux2HiVoltage()->minimum() == 1
                         && aux->Aux2HiVoltage()->maximum() == 5 && aux->Aux2HiVoltage()->singleStep() == 1,
                     qPrintable(name));
        }
    }
    QCOMPARE(aux->Aux2MaxVoltage()->value(), 80.0);
    QCOMPARE(aux->Aux2MaxVoltage()->minimum(), 9.5);
    QCOMPARE(aux->Aux2MaxVoltage()->maximum(), 310.0);
}

void TestConfigAuxAdvanced::gapRules()
{
    Rig rig;
    loadAuxBlock(rig.controller);
    rig.controller.setRegister(4172, word(13.0));
    rig.controller.setRegister(4166, word(12.0));
    const Opened o = startAdvanced(rig);
    QVERIFY(o.aux);
    QDoubleSpinBox *low = o.aux->Aux1LowVoltage();
    QDoubleSpinBox *high = o.aux->Aux1HiVoltage();

    struct Case
    {
        const char *function;
        bool lowMoves; // the stepper the user changes
        double set;
        double otherBefore, otherAfter;
    };
    const Case cases[] = {
        {"Diversion", true, 13.0, 13.0, 13.1},
        {"Diversion", false, 12.0, 12.0, 11.9},
        {"PV V On High", true, 69.9, 70.0, 70.3},
        {"PV V On High", false, 60.2, 60.0, 59.8},
        {"Waste Not High", true, 0.9, 1.0, 1.1},
        {"Waste Not High", false, -1.1, -1.0, -1.3},
        // Kept apart already: nothing moves.
        {"Diversion", true, 12.8, 13.0, 13.0},
        // Not coupled.
        {"SOC% High", true, 20, 13.0, 13.0},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.function);
        // Choosing again shows the loaded values.
        QVERIFY(choose(o.aux->Aux1Function(), QStringLiteral("Toggle Test")));
        QVERIFY(choose(o.aux->Aux1Function(), name));
        QDoubleSpinBox *moved = c.lowMoves ? low : high;
        QDoubleSpinBox *other = c.lowMoves ? high : low;
        QVERIFY2(qFuzzyCompare(other->value(), c.otherBefore), qPrintable(name));
        moved->setValue(c.set);
        QVERIFY2(qFuzzyCompare(other->value(), c.otherAfter),
                 qPrintable(QStringLiteral("%1: %2").arg(name).arg(other->value())));
    }

    // Typed and entered counts the same; the other is held within its range.
    QVERIFY(choose(o.aux->Aux1Function(), QStringLiteral("Diversion")));
    low->setFocus();
    low->selectAll();
    QTest::keyClicks(low, QStringLiteral("211"));
    QTest::keyClick(low, Qt::Key_Return);
    QCOMPARE(low->value(), 211.0);
    QCOMPARE(high->value(), 211.0);
}

void TestConfigAuxAdvanced::choosingAFunctionShowsWhatWasLoadedOrCommitted()
{
    Rig rig;
    loadAuxBlock(rig.controller);
    rig.controller.setRegister(4165, 0x0001); // "Diversion", "Diversion High"
    rig.controller.setRegister(4167, 0);      // a delay below the stepper's least
    Opened o = startAdvanced(rig);
    QVERIFY(o.aux);
    ConfigAuxOutputs *aux = o.aux;
    // Shown as loaded, not written until the user chooses a delay.
    QCOMPARE(aux->Aux1Delay()->text(), QStringLiteral("0.0"));
    QCOMPARE(aux->Group()->NoteText(), QStringLiteral("AUX 1 Delay Time holds 0.0 on the controller, below its "
                                                      "minimum of 0.1: choose a value to write it."));
    QVERIFY(!aux->Group()->CanCommit());

    // Edits not committed go with a change of function.
    aux->Aux1Delay()->stepUp();
    QCOMPARE(aux->Aux1Delay()->text(), QStringLiteral("0.1"));
    aux->Aux1LowVoltage()->setValue(11.0);
    aux->Aux1HiVoltage()->setValue(16.0);
    QVERIFY(choose(aux->Aux1Function(), QStringLiteral("Waste Not High")));
    QVERIFY(choose(aux->Aux1Function(), QStringLiteral("Diversion")));
    QCOMPARE(aux->Aux1LowVoltage()->value(), 12.5);
    QCOMPARE(aux->Aux1HiVoltage()->value(), 14.0);
    QCOMPARE(aux->Aux1Delay()->text(), QStringLiteral("0.0"));
    QVERIFY(!aux->Group()->CanCommit());
    aux->Aux1Delay()->stepUp();
    QCOMPARE(aux->Group()->NoteText(), QString());

    // Brindor: the maximum voltage goes to 4181, and stays there under
    // another function.
    QVERIFY(choose(aux->Aux2Function(), QStringLiteral("Brindor Control")));
    aux->Aux2MaxVoltage()->setValue(56.3);
    aux->Aux1HiVoltage()->setValue(15.0);
    QList<Write> w = commitAndWait(rig, aux->Group(), 3);
    QVERIFY2(w.size() == 3, qPrintable(describe(w)));
    QCOMPARE(w[0].words[0], quint16(0x0A01));
    QCOMPARE(w[0].words[2], quint16(1)); // the delay as chosen: 0.1 s
    QCOMPARE(w[0].words[16], word(56.3));
    QVERIFY(choose(aux->Aux2Function(), QStringLiteral("Diversion High")));
    w = commitAndWait(rig, aux->Group(), 6);
    QVERIFY2(w.size() == 6, qPrintable(describe(w)));
    QCOMPARE(w[3].words[0], quint16(0x0001));
    QCOMPARE(w[3].words[16], word(56.3));

    // Away and back, on the page and across pages: as the user left it.
    QVERIFY(choose(aux->Aux1Function(), QStringLiteral("Night Light")));
    QVERIFY(choose(aux->Aux1Function(), QStringLiteral("Diversion")));
    QCOMPARE(aux->Aux1HiVoltage()->value(), 15.0);
    aux->Aux1LowVoltage()->setValue(13.3);
    QVERIFY(rig.showPage(o.menu, ConfigMenuLocal::SUBMENU_SETTINGS));
    QVERIFY(rig.showPage(o.menu, ConfigMenuLocal::SUBMENU_VANTREL_ADVANCED));
    QCOMPARE(aux->Aux1Function()->currentText(), QStringLiteral("Diversion"));
    QCOMPARE(aux->Aux1LowVoltage()->value(), 13.3);
    QCOMPARE(aux->Aux2Function()->currentText(), QStringLiteral("Diversion High"));

    // Functions without times write the loaded ones back.
    rig.controller.setRegisters(4165, {0x000E, word(12.5), 0, 300}); // "Night Light"
    QVERIFY(cached(rig, 4165, 0x000E));
    o = openAdvanced(rig);
    QVERIFY(o.aux && o.aux->Group()->CanCommit());
    QVERIFY(o.aux->Aux1Delay()->isHidden() && o.aux->Aux1Hold()->isHidden());
    QVERIFY(o.aux->Aux1LowVoltage()->isHidden() && o.aux->Aux1HiVoltage()->isHidden());
    w = commitAndWait(rig, o.aux->Group(), 9);
    QVERIFY2(w.size() == 9, qPrintable(describe(w)));
    QCOMPARE(w[6].words.mid(0, 4), (QList<quint16>{0x000E, word(12.5), 0, 300}));
}

void TestConfigAuxAdvanced::unknownCodesAreWrittenOnlyOnceChosen()
{
    Rig rig;
    loadAuxBlock(rig.controller);
    // AUX 1 code 5 with enable 3, AUX 2 code 9.
    rig.controller.setRegister(4165, 0x0900 | 0x00C0 | 5);
    const Opened o = startAdvanced(rig);
    QVERIFY(o.aux);
    ConfigAuxOutputs *aux = o.aux;
    QVERIFY(aux->Group()->Loaded());
    // No choice shown, and no thresholds of a function nobody chose.
    QCOMPARE(aux->Aux1Function()->currentIndex(), -1);
    QCOMPARE(aux->Aux2Function()->currentIndex(), -1);
    for (QWidget *w : {static_cast<QWidget *>(aux->Aux1LowVoltage()), static_cast<QWidget *>(aux->Aux1HiVoltage()),
                       static_cast<QWidget *>(aux->Aux1Delay()), static_cast<QWidget *>(aux->Aux1Hold()),
                       static_cast<QWidget *>(aux->Aux2LowVoltage()), static_cast<QWidget *>(aux->Aux2HiVoltage()),
                       static_cast<QWidget *>(aux->Aux2MaxVoltage()), static_cast<QWidget *>(aux->Aux2BrindorDcAc())})
        QVERIFY(w->isHidden());
    QCOMPARE(aux->Aux1Enable()->currentIndex(), -1);
    QVERIFY(!aux->Group()->CommitButton()->isEnabled());
    const QString note = aux->Group()->NoteText();
    QVERIFY2(note.contains(ConfigAuxOutputs::UNKNOWN_FUNCTION_NOTE.arg(1).arg(5)), qPrintable(note));
    QVERIFY2(note.contains(ConfigAuxOutputs::UNKNOWN_FUNCTION_NOTE.arg(2).arg(9)), qPrintable(note));
    QVERIFY2(note.contains(ConfigAuxOutputs::UNKNOWN_ENABLE_NOTE.arg(1).arg(3)), qPrintable(note));
    aux->Group()->CommitButton()->click();

    QVERIFY(choose(aux->Aux1Function(), QStringLiteral("Diversion")));
    QVERIFY(choose(aux->Aux2Function(), QStringLiteral("Diversion High")));
    QVERIFY(!aux->Group()->CanCommit());
    QVERIFY(choose(aux->Aux1Enable(), QStringLiteral("Auto")));
    QVERIFY(aux->Group()->CommitButton()->isEnabled());
    QCOMPARE(aux->Group()->NoteText(), QString());
    const QList<Write> w = commitAndWait(rig, aux->Group(), 3);
    QVERIFY2(w.size() == 3, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 4165u);
    QCOMPARE(w[0].words[0], quint16(0x0041));
}

void TestConfigAuxAdvanced::queuedFlagWritesOfTwoGroupsBothStay_data()
{
    QTest::addColumn<bool>("auxFirst");
    QTest::newRow("aux first") << true;
    QTest::newRow("aux second") << false;
}

void TestConfigAuxAdvanced::queuedFlagWritesOfTwoGroupsBothStay()
{
    QFETCH(bool, auxFirst);
    Rig rig;
    loadAuxBlock(rig.controller);
    rig.controller.setRegister(4186, 0x0810);
    const Opened o = startAdvanced(rig);
    QVERIFY(o.aux);
    // Another group that shares 4186 and 4182, as the Tech page's do.
    ConfigMenuGroup *features = o.page->AddGroup(QStringLiteral("Features"));
    features->Needs({4182, 4186});
    ConfigMenuLocal *menu = o.menu;
    features->OnCommit([features, menu] {
        features->Commit({C::EndAmpsDruvelToReg4186(true, menu->LatestWord(4186).value()),
                          C::Enable3ToReg4182(0, C::Register4182DruvelAhBlkClrF, menu->LatestWord(4182).value())},
                         ConfigMenuLocal::Store::After);
    });
    Rig::tick(menu);
    QVERIFY(features->CanCommit());

    // Both queued before either reaches the controller or the cache.
    rig.app->pollLoop()->pollTimer().stop();
    QVERIFY(choose(o.aux->Aux2BrindorDcAc(), QStringLiteral("DC")));
    ConfigMenuGroup *first = auxFirst ? o.aux->Group() : features;
    ConfigMenuGroup *second = auxFirst ? features : o.aux->Group();
    first->CommitButton()->click();
    Rig::tick(menu);
    second->CommitButton()->click();
    rig.app->pollLoop()->pollTimer().start();
    QVERIFY(QTest::qWaitFor([&] { return rig.writes().size() == 6 && rig.writesDone(); }, WAIT_MS));

    QCOMPARE(rig.controller.registerValue(4186), std::optional<quint16>(0x0810 | 0x0200 | 0x0001));
    QCOMPARE(rig.controller.registerValue(4182), std::optional<quint16>(0x0005));
    QCOMPARE(rig.controller.registerValue(4165), std::optional<quint16>(0x8107));
}

void TestConfigAuxAdvanced::limitsPerModel_data()
{
    QTest::addColumn<quint16>("unit");
    QTest::addColumn<quint16>("battery");
    QTest::addColumn<quint16>("storedTenths");
    QTest::addColumn<double>("auxVolts");
    QTest::addColumn<int>("outputLimit"); // 0: none known
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");

    const QString unknown = ConfigPageAdvanced::OUTPUT_LIMIT_NOTE;
    QTest::newRow("150 at 48 V, above the limit")
        << quint16(150) << quint16(48) << quint16(960) << 211.0 << 86 << "96"
        << "Output Amps holds 96 on the controller, above its maximum of 86: choose a value to write it.";
    QTest::newRow("150 at 48 V, half amps") << quint16(150) << quint16(48) << quint16(795) << 211.0 << 86 << "80"
                                            << QString();
    QTest::newRow("200 at 24 V") << quint16(200) << quint16(24) << quint16(500) << 261.0 << 78 << "50" << QString();
    QTest::newRow("250 at 12 V") << quint16(250) << quint16(12) << quint16(500) << 311.0 << 61 << "50" << QString();
    QTest::newRow("251 at 96 V") << quint16(251) << quint16(96) << quint16(300) << 311.0 << 35 << "30" << QString();
    QTest::newRow("150 at 30 V") << quint16(150) << quint16(30) << quint16(300) << 211.0 << 0 << "30" << unknown;
    QTest::newRow("unknown model") << quint16(0x0299) << quint16(24) << quint16(300) << 0.0 << 0 << "30" << unknown;
}

void TestConfigAuxAdvanced::limitsPerModel()
{
    QFETCH(quint16, unit);
    QFETCH(quint16, battery);
    QFETCH(quint16, storedTenths);
    QFETCH(double, auxVolts);
    QFETCH(int, outputLimit);
    QFETCH(QString, shown);
    QFETCH(QString, note);

    Rig rig;
    loadAuxBlock(rig.controller);
    rig.controller.setRegister(4165, 0x0001); // "Diversion", "Diversion High"
    rig.controller.setRegister(4101, unit);
    rig.controller.setRegister(4245, battery);
    rig.controller.setRegister(4148, storedTenths);
    const Opened o = startAdvanced(rig);
    QVERIFY(o.page);

    ConfigAuxOutputs *aux = o.aux;
    QCOMPARE(aux->Aux1HiVoltage()->maximum(), qMax(auxVolts, 9.5));
    QCOMPARE(aux->Aux2LowVoltage()->maximum(), auxVolts);
    QCOMPARE(aux->Aux1Functions().first().vhigh.maximum, auxVolts);
    QCOMPARE(aux->Group()->CanCommit(), auxVolts > 0);
    QCOMPARE(aux->Group()->NoteText(), auxVolts > 0 ? QString() : ConfigAuxOutputs::UNKNOWN_MODEL_NOTE);

    ConfigMenuGroup *limits = o.page->LimitsGroup();
    QCOMPARE(o.page->OutputAmps()->minimum(), 5);
    QCOMPARE(o.page->OutputAmps()->maximum(), qMax(outputLimit, 5));
    QCOMPARE(o.page->OutputAmps()->text(), shown);
    QCOMPARE(limits->NoteText(), note);
    QCOMPARE(limits->CanCommit(), note.isEmpty());
    if (!note.isEmpty()) {
        limits->CommitButton()->click();
        if (outputLimit == 0)
            aux->Group()->CommitButton()->click();
        const qsizetype count = auxVolts > 0 && outputLimit == 0 ? 3 : 0;
        QVERIFY(QTest::qWaitFor([&] { return rig.writes().size() >= count && rig.writesDone(); }, WAIT_MS));
        QVERIFY(rig.pollsPass(4));
        QCOMPARE(rig.writes().size(), count);
        QVERIFY(rig.writes(4148).isEmpty());
    }
}

void TestConfigAuxAdvanced::limitsCommit()
{
    Rig rig;
    const Opened o = startAdvanced(rig);
    QVERIFY(o.page);
    ConfigPageAdvanced *page = o.page;
    QVERIFY(page->LimitsGroup()->CanCommit());
    QCOMPARE(page->LimitsGroup()->CommitButton()->toolTip(), ConfigPageAdvanced::LIMITS_TOOLTIP);
    QCOMPARE(page->OutputAmps()->value(), 80); // the demo's 80.0 A at 24 V
    QCOMPARE(page->MaximumVolts()->value(), 29.5);
    QCOMPARE(page->MinimumVolts()->value(), 26.0);
    QCOMPARE(page->MinimumVolts()->maximum(), 149.0);
    QCOMPARE(page->MaximumVolts()->maximum(), 150.0);

    page->OutputAmps()->setValue(60);
    page->InputAmps()->setValue(40);
    page->MaximumVolts()->setValue(58.4);
    // Typed, not yet entered: taken at the commit.
    page->MinimumVolts()->setFocus();
    page->MinimumVolts()->selectAll();
    QTest::keyClicks(page->MinimumVolts(), QStringLiteral("52.8"));
    const QList<Write> w = commitAndWait(rig, page->LimitsGroup(), 4);
    QVERIFY2(w.size() == 4, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 4148u);
    QCOMPARE(w[0].words, QList<quint16>{600});
    QCOMPARE(w[1].reg, 4199u);
    QCOMPARE(w[1].words, QList<quint16>{400});
    QCOMPARE(w[2].reg, 4155u);
    QCOMPARE(w[2].words, (QList<quint16>{584, 528}));
    QCOMPARE(w[3].reg, 4160u);
    QCOMPARE(w[3].words, QList<quint16>{STORE});
}

void TestConfigAuxAdvanced::typedPastABoundIsRefused_data()
{
    QTest::addColumn<QString>("stepper");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ending"); // how the entry ends: Return, the commit pressed, a step
    QTest::addColumn<QString>("shown");  // afterwards, as before the typing
    QTest::addColumn<QString>("message");

    const QString amps = QStringLiteral("Output Amps can be at most 86: 200 was not taken.");
    QTest::newRow("200 into the 86 A stepper, Return") << "output" << "200" << "return" << "60" << amps;
    QTest::newRow("200 into the 86 A stepper, commit") << "output" << "200" << "commit" << "60" << amps;
    QTest::newRow("200 into the 86 A stepper, a step") << "output" << "200" << "step" << "60" << amps;
    QTest::newRow("1 into the 2 A minimum") << "input" << "1" << "commit" << "40"
                                            << "Input Amps must be at least 2: 1 was not taken.";
    QTest::newRow("160.5 into Minimum Volts") << "minimum" << "160.5" << "return" << "26.0"
                                              << "Minimum Volts can be at most 149.0: 160.5 was not taken.";
}

void TestConfigAuxAdvanced::typedPastABoundIsRefused()
{
    QFETCH(QString, stepper);
    QFETCH(QString, typed);
    QFETCH(QString, ending);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    Rig rig;
    rig.controller.setRegister(4245, 48); // model 150 at 48 V: at most 86 A
    rig.controller.setRegister(4148, 600);
    const Opened o = startAdvanced(rig);
    QVERIFY(o.page);
    ConfigPageAdvanced *page = o.page;
    ConfigMenuGroup *limits = page->LimitsGroup();
    QVERIFY(limits->CanCommit());
    QCOMPARE(page->OutputAmps()->maximum(), 86);
    QAbstractSpinBox *spin = stepper == u"output"  ? static_cast<QAbstractSpinBox *>(page->OutputAmps())
                             : stepper == u"input" ? static_cast<QAbstractSpinBox *>(page->InputAmps())
                                                   : static_cast<QAbstractSpinBox *>(page->MinimumVolts());
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    // Kept as typed while it is being typed.
    QCOMPARE(spin->text(), typed);
    if (ending == u"return")
        QTest::keyClick(spin, Qt::Key_Return);
    else if (ending == u"step")
        QTest::keyClick(spin, Qt::Key_Up);
    else
        QTest::mouseClick(limits->CommitButton(), Qt::LeftButton);

    QMessageBox *told = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((told = MessageBoxes::boxWithText(message)), WAIT_MS);
    QCOMPARE(MessageBoxes::openBoxes().size(), 1);
    QCOMPARE(told->informativeText(), ending == u"commit" ? ConfigMenuGroup::NOTHING_WRITTEN : QString());
    QCOMPARE(spin->text(), shown);
    MessageBoxes::closeBoxes();
    QVERIFY(rig.pollsPass(6));
    QCOMPARE(rig.writes().size(), 0);
    QVERIFY(MessageBoxes::openBoxes().isEmpty());

    // What shows is what a commit then writes.
    const QList<Write> w = commitAndWait(rig, limits, 4);
    QVERIFY2(w.size() == 4, qPrintable(describe(w)));
    QCOMPARE(w[0].words, QList<quint16>{600});
    QCOMPARE(w[1].words, QList<quint16>{400});
    QCOMPARE(w[2].words, (QList<quint16>{295, 260}));
}

void TestConfigAuxAdvanced::basicPageReachesTheLimits()
{
    Rig rig;
    const Opened o = startAdvanced(rig);
    QVERIFY(o.page);
    ConfigPageAdvanced *page = o.page;
    QCOMPARE(page->MaximumVolts()->value(), 29.5);

    // The Basic page's first load: "Maximum Volts" rises to its equalize volts.
    QVERIFY(rig.showPage(o.menu, ConfigMenuLocal::SUBMENU_VANTREL_BASIC));
    ConfigPageBasic *basic = o.menu->BasicPage();
    QVERIFY(basic->BatteryGroup()->Loaded());
    QCOMPARE(page->MaximumVolts()->value(), 30.0);
    QCOMPARE(page->MaximumVolts()->minimum(), 30.0);

    // Quick set for 48 V: the model's current limit there, and the volts.
    QVERIFY(choose(basic->QuickSet(), QStringLiteral("48 V")));
    QCOMPARE(page->OutputAmps()->maximum(), 86);
    QCOMPARE(page->MaximumVolts()->value(), 58.4);
    QCOMPARE(page->MinimumVolts()->value(), 52.8);

    QVERIFY(rig.showPage(o.menu, ConfigMenuLocal::SUBMENU_VANTREL_ADVANCED));
    const QList<Write> w = commitAndWait(rig, page->LimitsGroup(), 4);
    QVERIFY2(w.size() == 4, qPrintable(describe(w)));
    QCOMPARE(w[0].words, QList<quint16>{800});
    QCOMPARE(w[2].words, (QList<quint16>{584, 528}));
}

void TestConfigAuxAdvanced::revisionDependentWrites_data()
{
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<bool>("meter"); // the controller reports window and meter

    QTest::newRow("1730") << quint32(1730) << false;
    QTest::newRow("1731") << quint32(1731) << true;
    QTest::newRow("1800") << quint32(1800) << true;
}

void TestConfigAuxAdvanced::revisionDependentWrites()
{
    QFETCH(quint32, revision);
    QFETCH(bool, meter);

    Rig rig(revision);
    rig.controller.setRegister(4157, 0x80 | 5);
    rig.controller.setRegisters(4248, {400, 0, 95});
    rig.controller.setRegisters(4379, {word(25.5), 12});
    const Opened o = startAdvanced(rig);
    QVERIFY(o.page);
    ConfigPageAdvanced *page = o.page;
    QVERIFY(page->TempCompGroup()->CanCommit());
    QCOMPARE(page->Compensation()->value(), -0.5);
    QVERIFY(page->CompensateEqualize()->isChecked());
    QCOMPARE(page->TemperatureWindow()->isVisible(), meter);
    QCOMPARE(page->TemperatureWindowText()->isVisible(), meter);

    QList<Write> w = commitAndWait(rig, page->TempCompGroup(), meter ? 3 : 2);
    QCOMPARE(w.size(), meter ? 3 : 2);
    QCOMPARE(w[0].reg, 4157u);
    QCOMPARE(w[0].words, QList<quint16>{0x80 | 5});
    if (meter) {
        QCOMPARE(w[1].reg, 4379u);
        QCOMPARE(w[1].words, QList<quint16>{255});
    }
    QCOMPARE(w.last().reg, 4160u);

    // The meter: loaded and written only where the controller reports it.
    ConfigMenuGroup *druvel = page->DruvelGroup();
    QCOMPARE(druvel->CanCommit(), meter);
    QCOMPARE(page->Efficiency()->value(), meter ? 95 : 10);
    QCOMPARE(page->Capacity()->value(), meter ? 400 : 5);
    QCOMPARE(page->AhCompensation()->value(), meter ? 1.2 : 0.0);
    if (!meter) {
        QCOMPARE(druvel->NoteText(), ConfigMenuGroup::UNREAD_NOTE);
        druvel->CommitButton()->click();
        QVERIFY(rig.pollsPass(6));
        QCOMPARE(rig.writes().size(), 2);
        return;
    }
    page->AhCompensation()->setValue(0.7);
    page->Capacity()->setValue(1200);
    w = commitAndWait(rig, druvel, 7);
    QVERIFY2(w.size() == 7, qPrintable(describe(w)));
    QCOMPARE(w[3].reg, 4248u);
    QCOMPARE(w[3].words, QList<quint16>{1200});
    QCOMPARE(w[4].reg, 4250u);
    QCOMPARE(w[4].words, QList<quint16>{95});
    QCOMPARE(w[5].reg, 4380u);
    QCOMPARE(w[5].words, QList<quint16>{7});
    QCOMPARE(w[6].reg, 4160u);
}

void TestConfigAuxAdvanced::temperatureCompensationWord()
{
    Rig rig;
    rig.controller.setRegister(4157, 33);
    const Opened o = startAdvanced(rig);
    QVERIFY(o.page);
    ConfigPageAdvanced *page = o.page;
    // The nearest step.
    QCOMPARE(page->Compensation()->value(), -3.5);
    QVERIFY(!page->CompensateEqualize()->isChecked());
    QCOMPARE(page->Compensation()->minimum(), -10.0);
    QCOMPARE(page->Compensation()->singleStep(), 0.5);

    struct Case
    {
        double compensation;
        bool equalize;
        quint16 written;
    };
    const Case cases[] = {{-3.5, false, 35}, {-5.0, false, 50}, {-2.5, true, 153}, {-10, true, 228}, {0, false, 0}};
    qsizetype count = 0;
    for (const Case &c : cases) {
        page->Compensation()->setValue(c.compensation);
        page->CompensateEqualize()->setChecked(c.equalize);
        count += 3; // 4157, the window, the store
        const QList<Write> w = commitAndWait(rig, page->TempCompGroup(), count);
        QVERIFY2(w.size() == count, qPrintable(describe(w)));
        QCOMPARE(w[count - 3].reg, 4157u);
        QCOMPARE(w[count - 3].words, QList<quint16>{c.written});
    }
}

void TestConfigAuxAdvanced::usbMode()
{
    Rig rig;
    rig.controller.setRegister(4146, 5);
    Opened o = startAdvanced(rig);
    QVERIFY(o.page);
    QCOMPARE(o.page->UsbMode()->currentText(), QStringLiteral("Solar I/V"));
    QCOMPARE(o.page->UsbModeGroup()->CommitButton()->toolTip(), ConfigPageAdvanced::USB_MODE_TOOLTIP);
    QVERIFY(choose(o.page->UsbMode(), QStringLiteral("Disable")));
    QList<Write> w = commitAndWait(rig, o.page->UsbModeGroup(), 2);
    QVERIFY2(w.size() == 2, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 4146u);
    QCOMPARE(w[0].words, QList<quint16>{2});
    QCOMPARE(w[1].reg, 4160u);

    // A code none of the list has: not written until the user chooses.
    rig.controller.setRegister(4146, 9);
    QVERIFY(cached(rig, 4146, 9));
    o = openAdvanced(rig);
    QVERIFY(o.page);
    QCOMPARE(o.page->UsbMode()->currentText(), QStringLiteral("Log Dump"));
    QVERIFY(!o.page->UsbModeGroup()->CanCommit());
    QCOMPARE(o.page->UsbModeGroup()->NoteText(), ConfigPageAdvanced::UNKNOWN_USB_MODE_NOTE.arg(9));
    QVERIFY(choose(o.page->UsbMode(), QStringLiteral("Advanced Test 2")));
    w = commitAndWait(rig, o.page->UsbModeGroup(), 4);
    QVERIFY2(w.size() == 4, qPrintable(describe(w)));
    QCOMPARE(w[2].words, QList<quint16>{7});
}

void TestConfigAuxAdvanced::indicatorAndTargetFollowEveryReply()
{
    Rig rig;
    rig.controller.setRegister(4244, 572);
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    ConfigPageAdvanced *page = menu->AdvancedPage();
    QCOMPARE(page->TargetVoltage()->text(), QStringLiteral("Target Voltage:\n10 V"));
    // Not loaded yet: the least value.
    QCOMPARE(page->Compensation()->value(), -10.0);
    QCOMPARE(page->CurrentLimitLamp()->toolTip(), ConfigPageAdvanced::CLIP_TOOLTIP);
    QVERIFY(rig.showPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_ADVANCED));
    QCOMPARE(page->TargetVoltage()->text(), QStringLiteral("Compensation:\n57.2 V"));
    QVERIFY(page->CurrentLimitLamp()->isHidden());

    const quint16 flags = rig.controller.registerValue(4130).value_or(0);
    rig.controller.setRegister(4130, flags | ConfigPageAdvanced::CURRENT_LIMIT_BIT);
    rig.controller.setRegister(4244, 570);
    QVERIFY(Rig::tickUntil(menu, [&] { return page->CurrentLimitLamp()->isVisible(); }));
    QVERIFY(ViewArtifacts::DistinctColors(ViewArtifacts::Grab(*page->CurrentLimitLamp())) > 2);
    QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*page->Content()), QStringLiteral("config-advanced-page")));
    QVERIFY(Rig::tickUntil(menu, [&] {
        return page->TargetVoltage()->text() == QStringLiteral("Compensation:\n57 V");
    }));
    rig.controller.setRegister(4130, flags & ~ConfigPageAdvanced::CURRENT_LIMIT_BIT);
    QVERIFY(Rig::tickUntil(menu, [&] { return page->CurrentLimitLamp()->isHidden(); }));
}

QTEST_MAIN(TestConfigAuxAdvanced)
#include "tst_ConfigAuxAdvanced.moc"
