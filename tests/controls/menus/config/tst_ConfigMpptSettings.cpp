// The MPPT mode settings of the Basic and Tech pages: how the mode loaded
// or chosen shapes the Tech group, the two selector boxes, the depth
// stepper's two meanings (on a Config menu fed replies by the test), and
// what each commit writes (in the running application against a loopback
// controller).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMpptSettings.h"
#include "controls/menus/config/ConfigPageBasic.h"
#include "controls/menus/config/ConfigPageTech.h"
#include "support/ViewArtifacts.h"

#include "support/ConfigMenuRig.h"

namespace {

using namespace ConfigMenuRig;
using M = ConfigMpptSettings;

constexpr quint16 FORCE_FLAGS = 0x0020;

// The registers of the MPPT settings, in the controller's units.
struct Mppt
{
    quint16 mode = 11; // Solar, on
    quint16 interval = 5;
    quint16 depth = 10;
    quint16 pvVoc = 80;
    quint16 mppTenths = 0;
    quint16 minimumTenths = 450;
};

// A Config menu without a device: the test hands it the replies the root
// would, from the registers it is given (the rest 0).
struct Menu
{
    ConfigMenuLocal menu;

    Menu()
    {
        menu.setGeometry(0, 0, 500, 900);
        menu.BuildChildren();
        menu.show();
    }

    M *mppt() const { return menu.BasicPage()->Mppt(); }

    void reply(uint page, const Mppt &m, quint16 unitWord = 150)
    {
        if (menu.activeSubMenu() != page)
            menu.ActivateSubMenu(page);
        const QHash<uint, QVariant> values{
            {4101, unitWord},           {16387, 1800},
            {4164, m.mode},             {4197, m.interval},
            {4200, m.depth},            {4204, m.pvVoc},
            {4192, m.mppTenths / 10.0}, {4198, qint16(m.minimumTenths) / 10.0},
            {4149, 28.8},               {4150, 27.0},
            {4151, 30.0},               {4245, 24},
        };
        QVariantList reply;
        for (uint reg : menu.RequestList())
            reply.append(values.value(reg, 0));
        menu.SetDataValues(reply);
    }
};

// What the Tech group shows, by name.
QStringList shown(const M *m)
{
    QStringList names;
    if (!m->Interval()->isHidden() && !m->IntervalLabel()->isHidden())
        names.append(QStringLiteral("interval"));
    if (!m->Depth()->isHidden() && !m->DepthLabel()->isHidden())
        names.append(QStringLiteral("depth"));
    const bool hydro = !m->MppVolts()->isHidden() && !m->MinimumVolts()->isHidden() && !m->MppVoltsLabel()->isHidden()
                       && !m->MinimumVoltsLabel()->isHidden() && !m->TwiddleDither()->isHidden()
                       && !m->Manual()->isHidden();
    const bool someHydro = !m->MppVolts()->isHidden() || !m->MinimumVolts()->isHidden()
                           || !m->TwiddleDither()->isHidden() || !m->Manual()->isHidden();
    if (hydro)
        names.append(QStringLiteral("hydro"));
    else if (someHydro)
        names.append(QStringLiteral("part of hydro"));
    if (!m->WindGraphButton()->isHidden())
        names.append(QStringLiteral("wind"));
    return names;
}

Write store()
{
    return {4160, {quint16(FORCE_FLAGS | 4)}};
}

} // namespace

Q_DECLARE_METATYPE(Mppt)
Q_DECLARE_METATYPE(ConfigMenuRig::Write)

class TestConfigMpptSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void modeTable();
    void modeLoaded_data();
    void modeLoaded();
    void modeShapesTheTechGroup_data();
    void modeShapesTheTechGroup();
    void selectorsFollowTheInterval_data();
    void selectorsFollowTheInterval();
    void selectorBoxesHandOver();
    void depthStepperMeansWhatTheModeEdits();
    void loadedValuesKeptWhatTheModeShows();
    void loadedOutsideTheModesRangeWaitsForAChoice_data();
    void loadedOutsideTheModesRangeWaitsForAChoice();
    void unknownModeWaitsForTheUsersChoice();
    void unknownModelLeavesTheVoltsUnwritten();

    void basicCommit_data();
    void basicCommit();
    void techCommit_data();
    void techCommit();
};

void TestConfigMpptSettings::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
}

void TestConfigMpptSettings::modeTable()
{
    QStringList labels;
    QList<uint> values;
    for (const M::Mode &m : M::_mpptModeList) {
        labels.append(m.label);
        values.append(m.value);
        QCOMPARE(m.intervalUnit(), m.hasInterval() ? QStringLiteral("minutes") : QString());
        QCOMPARE(m.depthUnit(), m.hasDepth() ? QStringLiteral("%") : QString());
    }
    QCOMPARE(labels, (QStringList{"Micro Hydro", "Legacy P&O", "Solar", "Wind Track", "Dynamic", "U-Set Voc%"}));
    QCOMPARE(values, (QList<uint>{ConfigMenuLocal::ENUM_MICRO_HYDRO, ConfigMenuLocal::ENUM_LEGACY_PO,
                                  ConfigMenuLocal::ENUM_SOLAR, ConfigMenuLocal::ENUM_WIND_TRACK,
                                  ConfigMenuLocal::ENUM_DYNAMIC, ConfigMenuLocal::ENUM_U_SET}));
    QCOMPARE(M::ModeIndex(6), -1);

    // As made: the first mode, on; the sweep steppers hidden.
    Menu m;
    QCOMPARE(m.mppt()->ModeList()->currentText(), QStringLiteral("Micro Hydro"));
    QCOMPARE(m.mppt()->ActiveList()->currentText(), QStringLiteral("On"));
    QVERIFY(m.mppt()->Interval()->isHidden());
    QVERIFY(m.mppt()->Depth()->isHidden());
    QVERIFY(m.mppt()->WindGraphButton()->isHidden());
    // The Tech page's first group, heading and commit as the Basic page's.
    QCOMPARE(m.menu.TechPage()->Groups().first(), m.mppt()->TechGroup());
    QCOMPARE(m.mppt()->TechGroup()->title(), QStringLiteral("MPPT Mode"));
    QCOMPARE(m.mppt()->BasicGroup()->CommitButton()->toolTip(), M::BASIC_COMMIT_TOOLTIP);
    QCOMPARE(m.mppt()->TechGroup()->CommitButton()->toolTip(), M::TECH_COMMIT_TOOLTIP);
}

void TestConfigMpptSettings::modeLoaded_data()
{
    QTest::addColumn<quint16>("word");
    QTest::addColumn<QString>("mode"); // empty: none of the list
    QTest::addColumn<QString>("active");
    QTest::newRow("13") << quint16(13) << "Micro Hydro" << "On";
    QTest::newRow("12") << quint16(12) << "Micro Hydro" << "Off";
    QTest::newRow("1") << quint16(1) << "U-Set Voc%" << "On";
    QTest::newRow("0") << quint16(0) << "U-Set Voc%" << "Off";
    QTest::newRow("3") << quint16(3) << "Dynamic" << "On";
    QTest::newRow("5") << quint16(5) << "Wind Track" << "On";
    QTest::newRow("8") << quint16(8) << "Legacy P&O" << "Off";
    QTest::newRow("11") << quint16(11) << "Solar" << "On";
    QTest::newRow("6") << quint16(6) << QString() << "Off";
    QTest::newRow("15") << quint16(15) << QString() << "On";
}

void TestConfigMpptSettings::modeLoaded()
{
    QFETCH(quint16, word);
    QFETCH(QString, mode);
    QFETCH(QString, active);
    // Loaded the same from either page.
    for (uint page : {ConfigMenuLocal::SUBMENU_VANTREL_BASIC, ConfigMenuLocal::SUBMENU_VANTREL_TECH}) {
        Menu m;
        Mppt values;
        values.mode = word;
        m.reply(page, values);
        ConfigMenuGroup *group =
            page == ConfigMenuLocal::SUBMENU_VANTREL_BASIC ? m.mppt()->BasicGroup() : m.mppt()->TechGroup();
        QVERIFY(group->Loaded());
        QCOMPARE(m.mppt()->ModeList()->currentText(), mode);
        QCOMPARE(m.mppt()->ActiveList()->currentText(), active);
        QCOMPARE(group->CanCommit(), !mode.isEmpty());
        QCOMPARE(group->NoteText(), mode.isEmpty() ? M::UNKNOWN_MODE_NOTE.arg(word & ~1) : QString());
        QCOMPARE(m.mppt()->ModeWord().has_value(), !mode.isEmpty());
        if (!mode.isEmpty())
            QCOMPARE(*m.mppt()->ModeWord(), quint32(word));
    }
}

void TestConfigMpptSettings::modeShapesTheTechGroup_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<QString>("intervalLabel");
    QTest::addColumn<int>("intervalMaximum");
    QTest::addColumn<QString>("depthLabel");
    QTest::addColumn<int>("depthMinimum");
    QTest::addColumn<int>("depthMaximum");
    QTest::addColumn<double>("voltsMaximum");

    const QString interval = QStringLiteral("Sweep Interval(min)");
    const QString depth = QStringLiteral("Sweep Depth (%Watts)");
    QTest::newRow("Micro Hydro") << "Micro Hydro" << QStringList{"interval", "depth", "hydro"} << interval << 99
                                 << depth << 2 << 99 << 150.0;
    QTest::newRow("Legacy P&O") << "Legacy P&O" << QStringList{"interval", "depth"} << interval << 99 << depth << 2
                                << 99 << 150.0;
    QTest::newRow("Solar") << "Solar" << QStringList{"interval"} << interval << 99 << QString() << 0 << 0 << 150.0;
    QTest::newRow("Wind Track") << "Wind Track" << QStringList{"wind"} << QString() << 0 << QString() << 0 << 0
                                << 150.0;
    QTest::newRow("Dynamic") << "Dynamic" << QStringList{"interval"} << interval << 99 << QString() << 0 << 0 << 150.0;
    QTest::newRow("U-Set Voc%") << "U-Set Voc%" << QStringList{"interval", "depth"} << interval << 100
                                << QStringLiteral("PV Voc %") << 30 << 100 << 150.0;
}

void TestConfigMpptSettings::modeShapesTheTechGroup()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, shows);
    QFETCH(QString, intervalLabel);
    QFETCH(int, intervalMaximum);
    QFETCH(QString, depthLabel);
    QFETCH(int, depthMinimum);
    QFETCH(int, depthMaximum);
    QFETCH(double, voltsMaximum);

    // Loaded in one mode, then the mode chosen on the Basic page: the Tech
    // group is shaped at once, from every other mode alike.
    for (const M::Mode &from : M::_mpptModeList) {
        Menu m;
        Mppt values;
        values.mode = quint16(from.value | 1);
        m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, values);
        m.reply(ConfigMenuLocal::SUBMENU_VANTREL_BASIC, values);
        QVERIFY(choose(m.mppt()->ModeList(), mode));
        M *s = m.mppt();
        QCOMPARE(shown(s), shows);
        if (!intervalLabel.isEmpty()) {
            QCOMPARE(s->IntervalLabel()->text(), intervalLabel);
            QCOMPARE(s->Interval()->maximum(), intervalMaximum);
            QVERIFY(s->Interval()->isEnabled());
        }
        if (!depthLabel.isEmpty()) {
            QCOMPARE(s->DepthLabel()->text(), depthLabel);
            QCOMPARE(s->Depth()->minimum(), depthMinimum);
            QCOMPARE(s->Depth()->maximum(), depthMaximum);
            QVERIFY(s->Depth()->isEnabled());
        }
        // The model's input limit, whatever the mode.
        QCOMPARE(s->MppVolts()->maximum(), voltsMaximum);
        QCOMPARE(s->MinimumVolts()->maximum(), voltsMaximum);
        QCOMPARE(s->SelectedMode()->label, mode);
        QCOMPARE(*s->ModeWord(), s->SelectedMode()->value | 1u);
        if (shows.contains(QStringLiteral("wind"))) {
            m.menu.ActivateSubMenu(ConfigMenuLocal::SUBMENU_VANTREL_TECH);
            m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, values);
            QSignalSpy opened(s, &M::windGraphRequested);
            QTest::mouseClick(s->WindGraphButton(), Qt::LeftButton);
            QCOMPARE(opened.size(), 1);
        }
    }
}

void TestConfigMpptSettings::selectorsFollowTheInterval_data()
{
    QTest::addColumn<quint16>("interval");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("twiddle");
    QTest::addColumn<bool>("intervalEnabled");
    QTest::addColumn<bool>("depthEnabled");
    QTest::newRow("0: manual") << quint16(0) << true << false << false << false;
    QTest::newRow("1: twiddle dither") << quint16(1) << false << true << false << true;
    QTest::newRow("5: every five minutes") << quint16(5) << false << false << true << true;
}

void TestConfigMpptSettings::selectorsFollowTheInterval()
{
    QFETCH(quint16, interval);
    QFETCH(bool, manual);
    QFETCH(bool, twiddle);
    QFETCH(bool, intervalEnabled);
    QFETCH(bool, depthEnabled);

    Menu m;
    Mppt values;
    values.mode = 13;
    values.interval = interval;
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, values);
    M *s = m.mppt();
    QCOMPARE(s->Manual()->isChecked(), manual);
    QCOMPARE(s->TwiddleDither()->isChecked(), twiddle);
    QCOMPARE(s->Interval()->value(), int(interval));
    QCOMPARE(s->Interval()->isEnabled(), intervalEnabled);
    QCOMPARE(s->Depth()->isEnabled(), depthEnabled);
    // The volts are edited whatever the interval selects.
    QVERIFY(s->MppVolts()->isEnabled());
    QVERIFY(s->MinimumVolts()->isEnabled());

    // Away to a mode without the boxes, where the interval is a number, and
    // back: the boxes show what the interval then selects.
    QVERIFY(choose(s->ModeList(), QStringLiteral("Solar")));
    QVERIFY(s->Interval()->isEnabled());
    s->Interval()->setValue(interval == 0 ? 7 : 0);
    QVERIFY(choose(s->ModeList(), QStringLiteral("Micro Hydro")));
    QCOMPARE(s->Manual()->isChecked(), interval != 0);
    QCOMPARE(s->TwiddleDither()->isChecked(), false);
    QCOMPARE(s->Interval()->isEnabled(), interval == 0);
    QCOMPARE(s->Depth()->isEnabled(), interval == 0);
}

void TestConfigMpptSettings::selectorBoxesHandOver()
{
    Menu m;
    Mppt values;
    values.mode = 13;
    values.interval = 1;
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, values);
    M *s = m.mppt();
    QVERIFY(s->TwiddleDither()->isChecked());

    // Manual over Twiddle Dither.
    QTest::mouseClick(s->Manual(), Qt::LeftButton);
    QVERIFY(s->Manual()->isChecked());
    QVERIFY(!s->TwiddleDither()->isChecked());
    QCOMPARE(s->Interval()->value(), 0);
    QVERIFY(!s->Interval()->isEnabled());
    QVERIFY(!s->Depth()->isEnabled());

    // Twiddle Dither over Manual.
    QTest::mouseClick(s->TwiddleDither(), Qt::LeftButton);
    QVERIFY(s->TwiddleDither()->isChecked());
    QVERIFY(!s->Manual()->isChecked());
    QCOMPARE(s->Interval()->value(), 1);
    QVERIFY(!s->Interval()->isEnabled());
    QVERIFY(s->Depth()->isEnabled());

    // Neither: a sweep interval from 2 on.
    QTest::mouseClick(s->TwiddleDither(), Qt::LeftButton);
    QVERIFY(!s->TwiddleDither()->isChecked() && !s->Manual()->isChecked());
    QCOMPARE(s->Interval()->value(), 2);
    QCOMPARE(s->Interval()->minimum(), 2);
    QVERIFY(s->Interval()->isEnabled());
    QTest::mouseClick(s->Manual(), Qt::LeftButton);
    QTest::mouseClick(s->Manual(), Qt::LeftButton);
    QCOMPARE(s->Interval()->value(), 2);
    QVERIFY(s->Interval()->isEnabled() && s->Depth()->isEnabled());
}

void TestConfigMpptSettings::depthStepperMeansWhatTheModeEdits()
{
    Menu m;
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, Mppt{});
    M *s = m.mppt();
    QCOMPARE(s->LoadedDepth(), 10);
    QCOMPARE(s->LoadedPvVoc(), 80);

    QVERIFY(choose(s->ModeList(), QStringLiteral("U-Set Voc%")));
    QCOMPARE(s->DepthLabel()->text(), QStringLiteral("PV Voc %"));
    QCOMPARE(s->Depth()->value(), 80);
    s->Depth()->setValue(75);
    QVERIFY(choose(s->ModeList(), QStringLiteral("Legacy P&O")));
    QCOMPARE(s->DepthLabel()->text(), QStringLiteral("Sweep Depth (%Watts)"));
    QCOMPARE(s->Depth()->value(), 10);
    s->Depth()->setValue(40);
    // A mode without a depth leaves the stepper as it is.
    QVERIFY(choose(s->ModeList(), QStringLiteral("Solar")));
    QCOMPARE(s->Depth()->value(), 40);
    QVERIFY(choose(s->ModeList(), QStringLiteral("Micro Hydro")));
    QCOMPARE(s->Depth()->value(), 10);
    // Closing the list on the mode already chosen sets it up again.
    s->Depth()->setValue(33);
    QVERIFY(choose(s->ModeList(), s->ModeList()->currentText()));
    QCOMPARE(s->Depth()->value(), 10);
}

void TestConfigMpptSettings::loadedValuesKeptWhatTheModeShows()
{
    // Values at the top of their ranges, and a minimum sweep voltage above
    // the steppers' first range, in modes that do not show it.
    Menu m;
    Mppt values;
    values.mode = 1;
    values.interval = 100;
    values.pvVoc = 100;
    values.minimumTenths = 1204;
    values.mppTenths = 1499;
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, values);
    M *s = m.mppt();
    QCOMPARE(s->Interval()->value(), 100);
    QCOMPARE(s->Depth()->value(), 100);
    QCOMPARE(s->MinimumVolts()->value(), 120.4);
    QCOMPARE(s->MppVolts()->value(), 149.9);
    QCOMPARE(s->MinimumVolts()->maximum(), 150.0);
}

void TestConfigMpptSettings::loadedOutsideTheModesRangeWaitsForAChoice_data()
{
    QTest::addColumn<Mppt>("values");
    QTest::addColumn<bool>("depth"); // else the interval stepper
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note"); // after the stepper's label

    Mppt solar;
    solar.interval = 150;
    QTest::newRow("Solar, interval 150") << solar << false << "150"
                                         << " holds 150 on the controller, above its maximum of 99: choose a value to write it.";
    Mppt legacy;
    legacy.mode = 8;
    legacy.depth = 1;
    QTest::newRow("Legacy P&O, depth 1") << legacy << true << "1"
                                         << " holds 1 on the controller, below its minimum of 2: choose a value to write it.";
    Mppt uset;
    uset.mode = 1;
    uset.pvVoc = 20;
    QTest::newRow("U-Set Voc%, PV Voc 20") << uset << true << "20"
                                           << " holds 20 on the controller, below its minimum of 30: choose a value to write it.";
}

void TestConfigMpptSettings::loadedOutsideTheModesRangeWaitsForAChoice()
{
    QFETCH(Mppt, values);
    QFETCH(bool, depth);
    QFETCH(QString, shown);
    QFETCH(QString, note);

    Menu m;
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, values);
    M *s = m.mppt();
    QSpinBox *spin = depth ? s->Depth() : s->Interval();
    QCOMPARE(spin->text(), shown);
    // Named as the page labels it.
    QCOMPARE(s->TechGroup()->NoteText(), (depth ? s->DepthLabel() : s->IntervalLabel())->text() + note);
    QVERIFY(!s->TechGroup()->CommitButton()->isEnabled());
    // A step lands within the mode's range.
    spin->stepUp();
    QVERIFY(spin->value() >= spin->minimum() && spin->value() <= spin->maximum());
    QCOMPARE(spin->text(), QString::number(spin->value()));
    QCOMPARE(s->TechGroup()->NoteText(), QString());
    QVERIFY(s->TechGroup()->CommitButton()->isEnabled());
}

void TestConfigMpptSettings::unknownModeWaitsForTheUsersChoice()
{
    Menu m;
    Mppt values;
    values.mode = 7;
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_BASIC, values);
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, values);
    M *s = m.mppt();
    QCOMPARE(s->ModeList()->currentIndex(), -1);
    QCOMPARE(s->ActiveList()->currentText(), QStringLiteral("On"));
    for (ConfigMenuGroup *g : {s->BasicGroup(), s->TechGroup()}) {
        QVERIFY(!g->CommitButton()->isEnabled());
        QCOMPARE(g->NoteText(), M::UNKNOWN_MODE_NOTE.arg(6));
    }
    QVERIFY(choose(s->ModeList(), QStringLiteral("Dynamic")));
    for (ConfigMenuGroup *g : {s->BasicGroup(), s->TechGroup()}) {
        QVERIFY(g->CommitButton()->isEnabled());
        QCOMPARE(g->NoteText(), QString());
    }
    QCOMPARE(*s->ModeWord(), 3u);
    QCOMPARE(shown(s), QStringList{"interval"});
}

void TestConfigMpptSettings::unknownModelLeavesTheVoltsUnwritten()
{
    Menu m;
    Mppt values;
    values.mode = 13;
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_TECH, values, 0x0263);
    m.reply(ConfigMenuLocal::SUBMENU_VANTREL_BASIC, values, 0x0263);
    M *s = m.mppt();
    QCOMPARE(s->TechGroup()->NoteText(), M::UNKNOWN_MODEL_NOTE);
    QVERIFY(!s->TechGroup()->CommitButton()->isEnabled());
    // The mode itself is written on any model.
    QVERIFY(s->BasicGroup()->CommitButton()->isEnabled());
    QVERIFY(choose(s->ModeList(), QStringLiteral("Solar")));
    QCOMPARE(s->TechGroup()->NoteText(), M::UNKNOWN_MODEL_NOTE);
}

void TestConfigMpptSettings::basicCommit_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("active");
    QTest::addColumn<quint16>("word");
    QTest::newRow("Solar, Off") << "Solar" << "Off" << quint16(10);
    QTest::newRow("Dynamic, On") << "Dynamic" << "On" << quint16(3);
    QTest::newRow("Micro Hydro, On") << "Micro Hydro" << "On" << quint16(13);
    QTest::newRow("U-Set Voc%, Off") << "U-Set Voc%" << "Off" << quint16(0);
}

void TestConfigMpptSettings::basicCommit()
{
    QFETCH(QString, mode);
    QFETCH(QString, active);
    QFETCH(quint16, word);

    Rig rig;
    rig.controller.setRegisters(4160, {FORCE_FLAGS, 0});
    rig.controller.setRegister(4164, 5);
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    QVERIFY(rig.showPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_BASIC));
    M *s = menu->BasicPage()->Mppt();
    QVERIFY(Rig::tickUntil(menu, [s] { return s->BasicGroup()->Loaded(); }));
    QCOMPARE(s->ModeList()->currentText(), QStringLiteral("Wind Track"));
    QVERIFY(choose(s->ModeList(), mode));
    QVERIFY(choose(s->ActiveList(), active));
    QVERIFY(rig.pollsPass(2));
    QCOMPARE(rig.writes().size(), 0);
    QTest::mouseClick(s->BasicGroup()->CommitButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return rig.writesDone(); }, WAIT_MS));
    QVERIFY(rig.pollsPass(4));
    QCOMPARE(describe(rig.writes()), describe({{4164, {word}}, store()}));
}

void TestConfigMpptSettings::techCommit_data()
{
    QTest::addColumn<quint16>("loaded");
    QTest::addColumn<quint16>("loadedInterval");
    QTest::addColumn<QString>("choice"); // on the Basic page, after both loaded; empty: none
    QTest::addColumn<int>("depth");      // typed on the Tech page; -1: left
    QTest::addColumn<double>("mppVolts"); // -1: left
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<QList<Write>>("writes");

    const Mppt m;
    const Write interval{4197, {m.interval}};
    const Write minimum{4198, {m.minimumTenths}};
    QTest::newRow("U-Set Voc%, PV Voc 75")
        << quint16(1) << m.interval << QString() << 75 << -1.0 << QStringList{"interval", "depth"}
        << QList<Write>{interval, {4200, {m.depth}}, {4204, {75}}, minimum, {4164, {1}}, store()};
    QTest::newRow("Micro Hydro, MPP 123.4 V")
        << quint16(13) << m.interval << QString() << 20 << 123.4 << QStringList{"interval", "depth", "hydro"}
        << QList<Write>{{4192, {1234}}, interval, {4200, {20}}, {4204, {m.pvVoc}}, minimum, {4164, {13}}, store()};
    QTest::newRow("Wind Track") << quint16(5) << m.interval << QString() << -1 << -1.0 << QStringList{"wind"}
                                << QList<Write>{interval, {4200, {m.depth}}, {4204, {m.pvVoc}}, minimum, {4164, {5}},
                                                store()};
    // Hidden in Wind Track and past every mode's range: written back as read.
    QTest::newRow("Wind Track, interval 150")
        << quint16(5) << quint16(150) << QString() << -1 << -1.0 << QStringList{"wind"}
        << QList<Write>{{4197, {150}}, {4200, {m.depth}}, {4204, {m.pvVoc}}, minimum, {4164, {5}}, store()};
    // The Tech group writes the mode chosen on the Basic page.
    QTest::newRow("Legacy P&O chosen on the Basic page")
        << quint16(11) << m.interval << QStringLiteral("Legacy P&O") << 40 << -1.0 << QStringList{"interval", "depth"}
        << QList<Write>{interval, {4200, {40}}, {4204, {m.pvVoc}}, minimum, {4164, {9}}, store()};
}

void TestConfigMpptSettings::techCommit()
{
    QFETCH(quint16, loaded);
    QFETCH(quint16, loadedInterval);
    QFETCH(QString, choice);
    QFETCH(int, depth);
    QFETCH(double, mppVolts);
    QFETCH(QStringList, shows);
    QFETCH(QList<Write>, writes);

    Rig rig;
    const Mppt m;
    rig.controller.setRegisters(4160, {FORCE_FLAGS, 0});
    rig.controller.setRegister(4164, loaded);
    rig.controller.setRegister(4192, m.mppTenths);
    rig.controller.setRegisters(4197, {loadedInterval, m.minimumTenths});
    rig.controller.setRegister(4200, m.depth);
    rig.controller.setRegister(4204, m.pvVoc);
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    M *s = menu->BasicPage()->Mppt();
    QVERIFY(rig.showPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH));
    QVERIFY(Rig::tickUntil(menu, [s] { return s->TechGroup()->Loaded(); }));
    if (!choice.isEmpty()) {
        QVERIFY(rig.showPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_BASIC));
        QVERIFY(Rig::tickUntil(menu, [s] { return s->BasicGroup()->Loaded(); }));
        QVERIFY(choose(s->ModeList(), choice));
        QVERIFY(choose(s->ActiveList(), QStringLiteral("On")));
        QVERIFY(rig.showPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH));
    }
    QCOMPARE(shown(s), shows);
    if (depth >= 0) {
        s->Depth()->setFocus();
        s->Depth()->selectAll();
        QTest::keyClicks(s->Depth(), QString::number(depth));
    }
    if (mppVolts >= 0)
        s->MppVolts()->setValue(mppVolts);
    if (choice.isEmpty() && loaded == 5)
        QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*rig.app), QStringLiteral("config-tech-wind-track")));
    QTest::mouseClick(s->TechGroup()->CommitButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return rig.writesDone(); }, WAIT_MS));
    QVERIFY(rig.pollsPass(4));
    QCOMPARE(describe(rig.writes()), describe(writes));
}

QTEST_MAIN(TestConfigMpptSettings)
#include "tst_ConfigMpptSettings.moc"
