#include "controls/menus/config/ConfigPageTech.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "controls/RegisterNumbers.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigMenuReply.h"
#include "controls/menus/config/ConfigMpptSettings.h"
#include "controls/menus/config/ConfigPageBasic.h"
#include "modules/VantrelRegisterConversions.h"

namespace {

namespace R = RegisterNumbers;

using C = VantrelRegisterConversions;
using Store = ConfigMenuLocal::Store;

constexpr uint BATTERY_VOLTS = 4115;
constexpr uint INPUT_VOLTS = 4116;
constexpr uint BATTERY_OFFSET = R::BATTERY_VOLTS_OFFSET;
constexpr uint INPUT_OFFSET = R::INPUT_VOLTS_OFFSET;
constexpr uint ENABLE_FLAGS_1 = R::ENABLE_FLAGS_1;
constexpr uint ENABLE_FLAGS_2 = R::ENABLE_FLAGS_2;
constexpr uint ENABLE_FLAGS_3 = R::ENABLE_FLAGS_3;
constexpr uint ARC_FAULT = R::ARC_FAULT;
constexpr uint FOLLOW_ME_REG = R::FOLLOW_ME;
constexpr uint END_AMPS_REG = R::ENDING_AMPS;
constexpr uint REBULK_REG = R::REBULK_VOLTS;

bool has(quint32 word, quint32 bit)
{
    return (word & bit) != 0;
}

QCheckBox *checkBox(QWidget *parent, const QString &text, const QString &tip)
{
    auto *box = new QCheckBox(text, parent);
    box->setToolTip(tip);
    return box;
}

} // namespace

ConfigPageTech::ConfigPageTech(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH, parent)
{
    // First: the sweep settings of the mode chosen on the Basic page, with
    // the Wind Graph button that opens the power-curve editor.
    ConfigMpptSettings *mppt = menu->BasicPage()->Mppt();
    mppt->AddTechGroup(this);
    connect(mppt, &ConfigMpptSettings::windGraphRequested, menu, &ConfigMenuLocal::handleWindButton);

    addEndAmpsGroup();
    addRebulkGroup();
    addDaysBulkGroup();
    addNetworkGroup();
    addModbusPortGroup();
    addOffsetsGroup();
    addFeaturesGroup();
    addFollowMeGroup();
    addModbusAddressGroup();
}

ConfigMenuGroup *ConfigPageTech::addSettingsGroup(const QString &title, const QString &commitTip)
{
    ConfigMenuGroup *group = AddGroup(title);
    group->Body()->setFont(Font());
    group->CommitButton()->setToolTip(commitTip);
    return group;
}

QFormLayout *ConfigPageTech::rowsOf(ConfigMenuGroup *group) const
{
    auto *rows = new QFormLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(Scaled(6));
    rows->setVerticalSpacing(Scaled(3));
    rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    group->BodyLayout()->addLayout(rows);
    return rows;
}

// Charge end.

void ConfigPageTech::addEndAmpsGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(END_AMPS, tr("Write End Amps Settings to the Vantrel"));
    _endAmpsGroup = g;
    g->Needs({END_AMPS_REG, ENABLE_FLAGS_2});
    _endAmpsEnd = TenthsStepper(g->Body(), 0, 80, tr("Ending Amps"));
    _endAmpsDruvel = checkBox(g->Body(), tr("Use Druvel for End Amps"), tr("Uses the Druvel to calculate end amps"));
    // The label stands to the left of the box.
    _endAmpsDruvel->setLayoutDirection(Qt::RightToLeft);
    rowsOf(g)->addRow(tr("Amps"), _endAmpsEnd);
    g->BodyLayout()->addWidget(_endAmpsDruvel, 0, Qt::AlignAbsolute | Qt::AlignLeft);
    g->OnLoad([this](const ConfigMenuReply &r) {
        ConfigMenuGroup::Load(_endAmpsEnd, r.Value(END_AMPS_REG).toDouble());
        const quint16 flags2 = menu()->LatestWord(ENABLE_FLAGS_2).value_or(r.Word(ENABLE_FLAGS_2));
        _endAmpsDruvel->setChecked(_druvel && has(flags2, C::Register4186EndAmpDruvelFlag));
        return QString();
    });
    g->OnCommit([this] { handleBtnEndAmpsCommit(); });
}

void ConfigPageTech::handleBtnEndAmpsCommit()
{
    const std::optional<quint16> flags2 = menu()->LatestWord(ENABLE_FLAGS_2);
    if (!flags2)
        return;
    // Without the shunt settings the bit goes back as it stands.
    const bool druvel = _druvel ? _endAmpsDruvel->isChecked() : has(*flags2, C::Register4186EndAmpDruvelFlag);
    _endAmpsGroup->Commit({C::EndAmpsToRegister4246(ConfigMenuGroup::Tenths(_endAmpsEnd)),
                           C::EndAmpsDruvelToReg4186(druvel, *flags2)},
                          Store::After);
}

void ConfigPageTech::addRebulkGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(REBULK, tr("Write Rebulk Settings to the Vantrel"));
    g->Needs({REBULK_REG});
    _rebulkRebulk = TenthsStepper(g->Body(), 0, 150, tr("Rebulk Volts"));
    rowsOf(g)->addRow(tr("Volts"), _rebulkRebulk);
    g->OnLoad([this](const ConfigMenuReply &r) {
        ConfigMenuGroup::Load(_rebulkRebulk, r.Value(REBULK_REG).toDouble());
        return QString();
    });
    g->OnCommit([this] { handleBtnRebulkCommit(); });
}

void ConfigPageTech::handleBtnRebulkCommit()
{
    Group(REBULK)->Commit({C::RebulkToRegister4249(ConfigMenuGroup::Tenths(_rebulkRebulk))}, Store::After);
}

void ConfigPageTech::addDaysBulkGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(DAYS_BULK, tr("Write Bulk Settings to the Vantrel"));
    // Written only: what the controller reports at this register is no day
    // count, so the stepper starts at 0 and a commit writes what it shows.
    _daysBulk = WholeStepper(g->Body(), 0, 32, tr("Days Between Bulk"));
    rowsOf(g)->addRow(tr("Days"), _daysBulk);
    auto *unread = new QLabel(DAYS_BULK_UNREAD, g->Body());
    unread->setWordWrap(true);
    g->BodyLayout()->addWidget(unread);
    g->OnCommit([this] { handleBtnDaysBulkCommit(); });
}

void ConfigPageTech::handleBtnDaysBulkCommit()
{
    Group(DAYS_BULK)->Commit({C::DaysBtwnBulkToRegister4252(ConfigMenuGroup::Stepper(_daysBulk))}, Store::After);
}

// Offsets.

void ConfigPageTech::addOffsetsGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(OFFSETS, tr("Write offset values to the Vantrel"));
    g->Needs({BATTERY_OFFSET, INPUT_OFFSET});
    _offsetBattVoltage = TenthsStepper(g->Body(), -2.5, 2.5, tr("Battery Voltage offset"));
    _offsetPvVoltage = TenthsStepper(g->Body(), -5, 5, tr("Input Voltage offset"));
    _offsetDisplay = new QLabel(g->Body());
    _offsetDisplay->setTextFormat(Qt::RichText);
    _offsetDisplay->setToolTip(tr("These are the resultant values of the voltages adjusted by the offset controls"));
    QFormLayout *rows = rowsOf(g);
    rows->addRow(tr("Battery Voltage"), _offsetBattVoltage);
    rows->addRow(tr("Input Voltage"), _offsetPvVoltage);
    rows->addRow(_offsetDisplay);
    g->OnLoad([this](const ConfigMenuReply &r) {
        ConfigMenuGroup::Load(_offsetBattVoltage, r.Value(BATTERY_OFFSET).toDouble());
        ConfigMenuGroup::Load(_offsetPvVoltage, r.Value(INPUT_OFFSET).toDouble());
        return QString();
    });
    g->OnCommit([this] { handleOffsetCommit(); });
}

void ConfigPageTech::handleOffsetCommit()
{
    // Whole tenths, rounded: negative ones go out in two's complement.
    Group(OFFSETS)->Commit({C::OffsetToRegisters4189_4190(ConfigMenuGroup::Tenths(_offsetBattVoltage),
                                                          ConfigMenuGroup::Tenths(_offsetPvVoltage))},
                           Store::After);
}

QString ConfigPageTech::VoltsText(int tenths)
{
    return QString::number(double(tenths) / 10.0, 'g', 12);
}

QString ConfigPageTech::OffsetPreview(int inputTenths, int batteryTenths)
{
    return QStringLiteral("Input:  ") + VoltsText(inputTenths) + QStringLiteral(" V<br/>") + QStringLiteral("Batt: ")
           + VoltsText(batteryTenths) + QStringLiteral(" V<br/>");
}

void ConfigPageTech::updatePreview(const ConfigMenuReply &reply)
{
    // In whole tenths: the sum is exact, and shown to the tenth.
    const auto tenths = [](double volts) { return int(std::lround(volts * 10)); };
    _offsetDisplay->setText(OffsetPreview(
        tenths(reply.Value(INPUT_VOLTS).toDouble()) + tenths(ConfigMenuGroup::Shown(_offsetPvVoltage)),
        tenths(reply.Value(BATTERY_VOLTS).toDouble()) + tenths(ConfigMenuGroup::Shown(_offsetBattVoltage))));
}

// Features.

void ConfigPageTech::addFeaturesGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(FEATURES, tr("Write features to Vantrel"));
    _featuresGroup = g;
    g->Needs({ENABLE_FLAGS_1, ENABLE_FLAGS_2, ARC_FAULT, ENABLE_FLAGS_3});
    g->SetMinimumRevision(ConfigMenuLocal::FEATURES_REVISION);
    QWidget *body = g->Body();

    _arcFaultEnable = checkBox(body, tr("Arc Fault Enable "),
                               tr("Enables/Disables Arc Fault Detection. Note that changes to Arc Fault settings "
                                  "require a Vantrel reboot"));
    _arcFaultWarningLabel = new QLabel(REBOOT_REQUIRED, body);
    _arcFaultWarningLabel->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
    _arcFaultWarningLabel->hide();
    auto *arcRow = new QHBoxLayout;
    arcRow->addWidget(_arcFaultEnable);
    arcRow->addWidget(_arcFaultWarningLabel);
    arcRow->addStretch(1);
    g->BodyLayout()->addLayout(arcRow);

    _arcFaultMode = WholeStepper(body, 0, 1, tr("Arc Fault Mode"));
    _arcFaultTime = WholeStepper(body, 0, 7, tr("Arc Fault Time"));
    _arcFaultSensitivity = WholeStepper(body, 0, 15, tr("Arc Fault Sensitivity"));
    QFormLayout *arcRows = rowsOf(g);
    arcRows->addRow(tr("Mode:"), _arcFaultMode);
    arcRows->addRow(tr("Time(s):"), _arcFaultTime);
    arcRows->addRow(tr("Sensitivity:"), _arcFaultSensitivity);
    for (QSpinBox *spin : {_arcFaultMode, _arcFaultTime, _arcFaultSensitivity})
        connect(spin, &QSpinBox::valueChanged, this, &ConfigPageTech::handleArcChange);
    connect(_arcFaultEnable, &QCheckBox::toggled, this, [this](bool on) {
        for (QSpinBox *spin : {_arcFaultMode, _arcFaultTime, _arcFaultSensitivity})
            spin->setEnabled(on);
    });

    _groundFaultEnable = checkBox(body, tr("Ground Fault Enable"),
                                  tr("Enables/Disables Ground Fault protection. Please see the manual for jumper "
                                     "setting information."));
    _loMaxEnable = checkBox(body, tr("LoMax Enable"), tr("Enables/Disables Low-Max mode for low Input Voltage operation."));
    _24HourResetEnable = checkBox(body, tr("Night Auto Reset Enable"), tr("Enable/Disables automatic failsafe reset at night."));
    _insomniaEnable = checkBox(body, tr("Insomnia Enable"),
                               tr("Overrides time shutdown if there is still enough power to keep running."));
    _partialShadingEnable = checkBox(body, tr("Partial Shading Warning"),
                                     tr("Enables/Disables eporting of possible partial shading events."));
    _logAtNight = checkBox(body, tr("Keep Logging at Night"), tr("Keeps the log running through the night."));
    _druvelResetAhonSOC = checkBox(body, tr("Reset Net Ah on 100% SOC"), tr("Resets Net Ah when SOC reaches 100%"));
    for (QCheckBox *box : {_groundFaultEnable, _loMaxEnable, _24HourResetEnable, _insomniaEnable,
                           _partialShadingEnable, _logAtNight, _druvelResetAhonSOC})
        g->BodyLayout()->addWidget(box, 0, Qt::AlignLeft);

    g->OnLoad([this](const ConfigMenuReply &r) {
        if (menu()->AppRevision() < ConfigMenuLocal::FEATURES_REVISION)
            return tr("Needs firmware revision %1 or later.").arg(ConfigMenuLocal::FEATURES_REVISION);
        const auto latest = [&](uint reg) { return quint32(menu()->LatestWord(reg).value_or(r.Word(reg))); };
        const quint32 flags1 = latest(ENABLE_FLAGS_1);
        const quint32 flags2 = latest(ENABLE_FLAGS_2);
        const C::ArcFault arc = C::Register4183ToArcFault(r.Word(ARC_FAULT));
        {
            // Loading is no change of the user's: no "Reboot Required".
            const QSignalBlocker m(_arcFaultMode), t(_arcFaultTime), s(_arcFaultSensitivity);
            _arcFaultMode->setValue(int(arc.mode));
            _arcFaultTime->setValue(int(arc.time));
            _arcFaultSensitivity->setValue(int(arc.sens));
        }
        _arcFaultEnable->setChecked(has(flags1, C::Register4187ArcFaultEnable));
        _groundFaultEnable->setChecked(has(flags1, C::Register4187GroundFaultEnable));
        _24HourResetEnable->setChecked(has(flags2, C::Register4186AutoDlyReset));
        _partialShadingEnable->setChecked(has(flags2, C::Register4186PartialShadingEnable));
        _batteryNet->setChecked(has(flags2, C::Register4186BattTempNetEn));
        _loMaxEnable->setChecked(has(flags2, C::Register4186PwmLowMaxFlag));
        _insomniaEnable->setChecked(has(flags2, C::Register4186StayOnWhileZeroEn));
        _logAtNight->setChecked(has(flags2, C::Register4186LogAtNiteEn));
        _druvelResetAhonSOC->setChecked(_druvel && has(latest(ENABLE_FLAGS_3), C::Register4182DruvelAhBlkClrF));
        return QString();
    });
    g->OnCommit([this] { handleBtnFeaturesCommit(); });
}

void ConfigPageTech::handleArcChange()
{
    // Shown until the menu closes: the controller takes the change at its
    // next start.
    _arcFaultWarningLabel->show();
}

QList<WritePayload> ConfigPageTech::featuresPayloads() const
{
    const std::optional<quint16> flags1 = menu()->LatestWord(ENABLE_FLAGS_1);
    const std::optional<quint16> flags2 = menu()->LatestWord(ENABLE_FLAGS_2);
    if (!flags1 || !flags2)
        return {};
    const quint32 f1 = *flags1;
    const quint32 f2 = *flags2;
    // Every switch this group does not show goes back as it stands.
    QList<WritePayload> payloads{C::FeaturesToRegisters4186_4187(
        _groundFaultEnable->isChecked(), _arcFaultEnable->isChecked(), has(f1, C::Register4187OCPEnable),
        has(f1, C::Register4187OpenILimit), has(f1, C::Register4187Routing2Enable), has(f2, C::Register4186DCbrindorEn),
        _24HourResetEnable->isChecked(), _partialShadingEnable->isChecked(), has(f2, C::Register4186WasteNotPkRespF),
        _batteryNet->isChecked(), has(f2, C::Register4186DefCon4ErrEn2), _loMaxEnable->isChecked(),
        has(f2, C::Register4186VbatRegSlowFlag), has(f2, C::Register4186EndAmpDruvelFlag),
        has(f2, C::Register4186BumpWindI), has(f2, C::Register4186DivrsnAbsEqTmrEn), _insomniaEnable->isChecked(),
        has(f2, C::Register4186VpvTargetCmdEn), _logAtNight->isChecked(), f1, f2)};
    payloads.append(C::ArcFaultToRegister4183(ConfigMenuGroup::Stepper(_arcFaultMode) == 1,
                                              ConfigMenuGroup::Stepper(_arcFaultTime),
                                              ConfigMenuGroup::Stepper(_arcFaultSensitivity)));
    if (_druvel) {
        const std::optional<quint16> flags3 = menu()->LatestWord(ENABLE_FLAGS_3);
        if (!flags3)
            return {};
        payloads.append(C::Enable3ToReg4182(_druvelResetAhonSOC->isChecked() ? C::Register4182DruvelAhBlkClrF : 0,
                                            C::Register4182DruvelAhBlkClrF, *flags3));
    }
    return payloads;
}

void ConfigPageTech::handleBtnFeaturesCommit()
{
    _featuresGroup->Commit(featuresPayloads(), Store::After);
}

// Follow Me.

void ConfigPageTech::addFollowMeGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(FOLLOW_ME, tr("Write Follow Me settings to Vantrel"));
    _followMeGroup = g;
    // Unread below revision 1339: never written there.
    g->Needs({FOLLOW_ME_REG});
    _fmEnable = checkBox(g->Body(), tr("Follow Me"), tr("Enables the stacked Vantrel network."));
    // Loaded and written with the features.
    _batteryNet = checkBox(g->Body(), tr("Follow Master's Battery sensor"),
                           tr("Enables networked battery temperature sensor."));
    g->BodyLayout()->addWidget(_fmEnable, 0, Qt::AlignLeft);
    g->BodyLayout()->addWidget(_batteryNet, 0, Qt::AlignLeft);
    connect(_fmEnable, &QCheckBox::toggled, this, &ConfigPageTech::handleFmEnable);
    g->OnLoad([this](const ConfigMenuReply &r) {
        const bool on = r.Word(FOLLOW_ME_REG) != 0;
        const QSignalBlocker quiet(_fmEnable);
        _fmEnable->setChecked(on);
        _fmDelay = on ? FOLLOW_ME_ON : 0;
        return QString();
    });
    g->OnCommit([this] { handleBtnFmeCommit(); });
}

void ConfigPageTech::handleFmEnable(bool checked)
{
    _fmDelay = checked ? FOLLOW_ME_ON : 0;
}

void ConfigPageTech::handleBtnFmeCommit()
{
    // The battery-sensor switch travels with the features, and with it any
    // number being typed there.
    const bool features = menu()->AppRevision() >= ConfigMenuLocal::FEATURES_REVISION;
    if (features && !_featuresGroup->SettleEntries())
        return;
    if (_followMeGroup->Commit({C::FmeToRegisters4334(_fmDelay)}, Store::No).isEmpty())
        return;
    if (features)
        handleBtnFeaturesCommit();
    menu()->CommitSettingsToEEPROM();
}

// Page.

void ConfigPageTech::FirstLoad(const ConfigMenuReply &)
{
    const bool features = menu()->AppRevision() >= ConfigMenuLocal::FEATURES_REVISION;
    _druvel = features && menu()->FirmwareRevision() > DRUVEL_AFTER_REVISION;
    for (QCheckBox *box : {_endAmpsDruvel, _druvelResetAhonSOC}) {
        box->setEnabled(_druvel);
        if (!_druvel) {
            box->setChecked(false);
            box->setToolTip(NO_DRUVEL_NOTE);
        }
    }
    // Below the features' revision it is neither loaded nor sent.
    _batteryNet->setEnabled(features);
}

QPushButton *ConfigPageTech::WindGraphButton() const
{
    return menu()->BasicPage()->Mppt()->WindGraphButton();
}

void ConfigPageTech::EveryReply(const ConfigMenuReply &reply)
{
    networkReply(reply);
    for (QSpinBox *spin : {_arcFaultMode, _arcFaultTime, _arcFaultSensitivity})
        spin->setEnabled(_arcFaultEnable->isChecked());
    updatePreview(reply);
}
