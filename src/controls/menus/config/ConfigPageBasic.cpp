#include "controls/menus/config/ConfigPageBasic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "controls/RegisterNumbers.h"
#include "controls/SM_DurationEntry.h"
#include "controls/StatusPanel.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigMenuReply.h"
#include "controls/menus/config/ConfigMpptSettings.h"
#include "events/VantrelNameChangeEvent.h"
#include "modules/VantrelInfo.h"
#include "modules/VantrelRegisterConversions.h"

namespace {

namespace R = RegisterNumbers;

using C = VantrelRegisterConversions;
using Store = ConfigMenuLocal::Store;

constexpr uint ABSORB_VOLTS = R::ABSORB_VOLTS;
constexpr uint FLOAT_VOLTS = R::FLOAT_VOLTS;
constexpr uint EQUALIZE_VOLTS = R::EQUALIZE_VOLTS;
constexpr uint ABSORB_TIME = R::MAXIMUM_ABSORB_TIME;
constexpr uint RETRY_DAYS = R::EQUALIZE_RETRY_DAYS;
constexpr uint FORCE_FLAGS = R::FORCE_FLAGS;
constexpr uint EQUALIZE_TIME = R::EQUALIZE_TIME;
constexpr uint INTERVAL_DAYS = R::EQUALIZE_INTERVAL_DAYS;
constexpr uint ENABLE_FLAGS_2 = R::ENABLE_FLAGS_2;
constexpr uint LED_MODE = R::LED_MODE;
constexpr uint CTIME0 = 4214;
constexpr uint CTIME1 = 4216;
constexpr uint CTIME2 = 4218;
constexpr uint NOMINAL_VOLTS = R::BATTERY_NOMINAL_VOLTS;

// Wide enough for every known model until the model's own limits are set.
constexpr double WIDEST_VOLTS = 150;

int tenths(const QDoubleSpinBox *spin)
{
    return int(std::lround(spin->value() * 10));
}

double volts(int tenthsOfVolt)
{
    return tenthsOfVolt / 10.0;
}

QLabel *caption(const ConfigPage &page, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(page.Font());
    return l;
}

QPushButton *button(const ConfigPage &page, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFont(page.Font());
    b->setToolTip(tip);
    b->setEnabled(false);
    return b;
}

// A bordered part of a group with its bold heading over a grid.
QGridLayout *subGroup(const ConfigPage &page, const QString &title, QWidget *parent, QVBoxLayout *into)
{
    auto *box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(box);
    const int pad = page.Scaled(3);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(page.Scaled(2));
    auto *heading = new QLabel(title, box);
    heading->setFont(page.Font(true));
    column->addWidget(heading);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(page.Scaled(6));
    grid->setVerticalSpacing(page.Scaled(2));
    column->addLayout(grid);
    into->addWidget(box);
    return grid;
}

bool storable(uint c)
{
    // One byte per character; code 0 ends the name.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

QString shown(uint c)
{
    if (!QChar::isPrint(char32_t(c)))
        return QStringLiteral("U+%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
    const char32_t code = c;
    return u'"' + QString::fromUcs4(&code, 1) + u'"';
}

} // namespace

ConfigPageBasic::ConfigPageBasic(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_BASIC, parent)
    , _mppt(new ConfigMpptSettings(menu, this))
{
    addNameGroup();
    _mppt->AddBasicGroup(this);
    addBatteryGroup();
    addLedGroup();
    addBullyGroup();
}

QString ConfigPageBasic::NameProblem(const QString &name)
{
    const QList<uint> characters = name.toUcs4();
    if (characters.isEmpty())
        return NAME_EMPTY;
    if (characters.size() > NAME_LENGTH)
        return NAME_TOO_LONG.arg(name).arg(characters.size());
    QStringList bad;
    for (uint c : characters)
        if (!storable(c) && !bad.contains(shown(c)))
            bad.append(shown(c));
    return bad.isEmpty() ? QString() : NAME_UNSTORABLE.arg(bad.join(QStringLiteral(", ")));
}

QString ConfigPageBasic::WarningText(int chosenVolts)
{
    return QStringLiteral("This will change the Battery Voltage to ") + QString::number(chosenVolts)
           + QStringLiteral(" Volts") + u'\n' + QStringLiteral(" Are you sure that you want to continue?");
}

void ConfigPageBasic::LinkLimits(QDoubleSpinBox *minimumVolts, QDoubleSpinBox *maximumVolts,
                                 std::function<void(quint32)> outputAmpsMaximum)
{
    _minimumVolts = minimumVolts;
    _maximumVolts = maximumVolts;
    _outputAmpsMaximum = std::move(outputAmpsMaximum);
    _minimumVoltsTop.reset();
    _maximumVoltsBottom.reset();
}

// Groups.

void ConfigPageBasic::addNameGroup()
{
    _nameGroup = AddGroup(QStringLiteral("Vantrel Name:"));
    const StatusPanel *panel = menu()->statusPanel();
    // No length limit on the field: a longer name is refused, never cut.
    _vantrelName = new QLineEdit(panel ? panel->DeviceName() : QString(), _nameGroup->Body());
    _vantrelName->setFont(Font());
    _nameGroup->BodyLayout()->addWidget(_vantrelName);
    _nameGroup->CommitButton()->setToolTip(NAME_COMMIT_TOOLTIP);
    // Written only: nothing to load but the page's first reply.
    _nameGroup->OnLoad([](const ConfigMenuReply &) { return QString(); });
    _nameGroup->OnCommit([this] { handleBtnChangeName(); });
    connect(_vantrelName, &QLineEdit::returnPressed, this, [this] {
        if (_nameGroup->CanCommit() && _nameGroup->isEnabled())
            handleBtnChangeName();
    });
}

void ConfigPageBasic::addBatteryGroup()
{
    _batteryGroup = AddGroup(QStringLiteral("Battery"));
    _batteryGroup->Needs({ABSORB_VOLTS, FLOAT_VOLTS, EQUALIZE_VOLTS, ABSORB_TIME, RETRY_DAYS, FORCE_FLAGS,
                          EQUALIZE_TIME, INTERVAL_DAYS, NOMINAL_VOLTS});
    QWidget *body = _batteryGroup->Body();
    QVBoxLayout *column = _batteryGroup->BodyLayout();

    QGridLayout *nominal = subGroup(*this, QStringLiteral("Battery Voltage"), body, column);
    _qsetCombo = new QComboBox(body);
    _qsetCombo->setFont(Font());
    nominal->addWidget(_qsetCombo, 0, 0, Qt::AlignLeft);
    nominal->setColumnStretch(1, 1);
    connect(_qsetCombo, &QComboBox::activated, this, &ConfigPageBasic::handleQsetButton);

    QGridLayout *absorb = subGroup(*this, QStringLiteral("Absorb"), body, column);
    _absorbVolts = TenthsStepper(body, volts(ABSORB_MINIMUM_TENTHS), WIDEST_VOLTS, tr("Absorb Volts"));
    _absorbMaxTime = new SM_DurationEntry(body);
    _absorbMaxTime->setAccessibleName(tr("Absorb Time"));
    _absorbMaxTime->setMaxTimeMinutes(ABSORB_TIME_MAXIMUM_MINUTES);
    _absorbMaxTime->setMinTimeMinutes(0);
    _absorbMaxTime->setShowSeconds(false);
    _absorbForce = button(*this, QStringLiteral("Force"), QStringLiteral("Forces the Vantrel into Absorb mode"), body);
    absorb->addWidget(caption(*this, QStringLiteral("Volts"), body), 0, 0);
    absorb->addWidget(caption(*this, QStringLiteral("Time(hh:mm)"), body), 0, 1);
    absorb->addWidget(_absorbVolts, 1, 0);
    absorb->addWidget(_absorbMaxTime, 1, 1);
    absorb->addWidget(_absorbForce, 1, 2);
    absorb->setColumnStretch(3, 1);

    QGridLayout *equalize = subGroup(*this, QStringLiteral("Equalize"), body, column);
    _eqVolts = TenthsStepper(body, volts(ABSORB_MINIMUM_TENTHS), WIDEST_VOLTS, tr("Equalize Volts"));
    _eqVolts->setToolTip(QStringLiteral("The minimum value is limited by the Absorb Voltage"));
    _eqTime = new SM_DurationEntry(body);
    _eqTime->setAccessibleName(tr("Equalize Time"));
    _eqTime->setMaxTimeMinutes(EQUALIZE_TIME_MAXIMUM_MINUTES);
    _eqTime->setShowSeconds(false);
    _eqButton = button(*this, QStringLiteral("Start Eq"), QStringLiteral("Equalize Battery Now"), body);
    _eqButtonStop = button(*this, QStringLiteral("Stop Eq"), QStringLiteral("Stop Equalization of Battery"), body);
    _eqAuto = new QCheckBox(QStringLiteral("Auto Equalize"), body);
    _eqAuto->setFont(Font());
    _eqInterval = WholeStepper(body, 0, INTERVAL_MAXIMUM_DAYS, tr("Interval (days)"));
    _eqRetry = WholeStepper(body, 0, RETRY_MAXIMUM_DAYS, tr("Retry (days)"));
    equalize->addWidget(caption(*this, QStringLiteral("Volts"), body), 0, 0);
    equalize->addWidget(caption(*this, QStringLiteral("Time (hh:mm)"), body), 0, 1);
    equalize->addWidget(_eqVolts, 1, 0);
    equalize->addWidget(_eqTime, 1, 1);
    equalize->addWidget(_eqButton, 1, 2);
    equalize->addWidget(_eqButtonStop, 1, 3);
    equalize->addWidget(_eqAuto, 2, 0, 1, 2);
    equalize->addWidget(caption(*this, QStringLiteral("Interval (days)"), body), 3, 0);
    equalize->addWidget(caption(*this, QStringLiteral("Retry (days)"), body), 3, 1);
    equalize->addWidget(_eqInterval, 4, 0);
    equalize->addWidget(_eqRetry, 4, 1);
    equalize->setColumnStretch(4, 1);
    connect(_eqAuto, &QCheckBox::clicked, this, &ConfigPageBasic::handleAutoEqButton);

    QGridLayout *floatStage = subGroup(*this, QStringLiteral("Float Volts"), body, column);
    _floatVolts = TenthsStepper(body, volts(FLOAT_MINIMUM_TENTHS), WIDEST_VOLTS, tr("Float Volts"));
    _floatVolts->setToolTip(QStringLiteral("The maximum value is limited by the Absorb Voltage"));
    _floatForce = button(*this, QStringLiteral("Force"), QStringLiteral("Forces the Vantrel into Float mode"), body);
    floatStage->addWidget(_floatVolts, 0, 0);
    floatStage->addWidget(_floatForce, 0, 1);
    floatStage->setColumnStretch(2, 1);

    for (QDoubleSpinBox *s : {_absorbVolts, _floatVolts, _eqVolts})
        connect(s, &QDoubleSpinBox::valueChanged, this, &ConfigPageBasic::handleVoltsChange);

    // The force buttons take the last-read force flags with one bit changed.
    const auto force = [this](QPushButton *b, WritePayload (*encoder)(double)) {
        connect(b, &QPushButton::clicked, this, [this, encoder] {
            sendCommand(_batteryGroup, {encoder(double(menu()->ForceFlags() & 0xFFFFu))});
        });
    };
    force(_absorbForce, &C::ForceBulk4160);
    force(_floatForce, &C::ForceFloat4160);
    force(_eqButton, &C::ForceEqualize4160);
    force(_eqButtonStop, &C::ClearEqualize4160);

    _batteryGroup->CommitButton()->setToolTip(BATTERY_COMMIT_TOOLTIP);
    _batteryGroup->OnLoad([this](const ConfigMenuReply &r) { return loadBattery(r); });
    _batteryGroup->OnCommit([this] { handleBtnBatteryCommit(); });
}

void ConfigPageBasic::addLedGroup()
{
    _ledGroup = AddGroup(QStringLiteral("LED Mode"));
    _ledGroup->Needs({LED_MODE});
    _ledFunction = new QComboBox(_ledGroup->Body());
    _ledFunction->setFont(Font());
    for (const ConfigMenuLocal::Option &o : ConfigMenuLocal::_ledModeFunctionList)
        _ledFunction->addItem(o.label, o.value);
    auto *row = new QHBoxLayout;
    row->addWidget(_ledFunction);
    row->addStretch(1);
    _ledGroup->BodyLayout()->addLayout(row);
    _ledGroup->OnLoad([this](const ConfigMenuReply &r) {
        const quint16 code = r.Word(LED_MODE);
        const int i = ConfigMenuLocal::IndexOf(ConfigMenuLocal::_ledModeFunctionList, int(code));
        // A code past the list shows no choice, rather than an entry the
        // controller is not in.
        _ledFunction->setCurrentIndex(i);
        return i >= 0 ? QString() : UNKNOWN_LED_MODE_NOTE.arg(code);
    });
    connect(_ledFunction, &QComboBox::activated, this, [this] { _ledGroup->SetProblem({}); });
    _ledGroup->OnCommit([this] { handleBtnLedMode(); });
}

void ConfigPageBasic::addBullyGroup()
{
    _bullyGroup = AddGroup(QStringLiteral("Bully Menu"));
    _bullyGroup->Needs({FORCE_FLAGS, ENABLE_FLAGS_2});
    _reboot = button(*this, QStringLiteral("Reboot"), QStringLiteral("Forces the Vantrel to Reboot"), _bullyGroup->Body());
    auto *row = new QHBoxLayout;
    row->addWidget(_reboot);
    row->addStretch(1);
    _bullyGroup->BodyLayout()->addLayout(row);
    connect(_reboot, &QPushButton::clicked, this, [this] {
        // The night auto-reset enable, then a forced night.
        const double flags2 = menu()->LatestWord(ENABLE_FLAGS_2).value_or(quint16(menu()->EnableFlags2()));
        sendCommand(_bullyGroup, {C::EnableAutoDlyReset4186(flags2),
                                  C::ForceNite4160(double(menu()->ForceFlags() & 0xFFFFu))});
    });
}

// Replies.

void ConfigPageBasic::FirstLoad(const ConfigMenuReply &reply)
{
    if (reply.Read(CTIME0) && reply.Read(CTIME1) && reply.Read(CTIME2))
        _clock = VantrelClock::Decode(reply.UnsignedValue(CTIME0), reply.UnsignedValue(CTIME1),
                                      reply.UnsignedValue(CTIME2));
}

void ConfigPageBasic::EveryReply(const ConfigMenuReply &)
{
    for (QPushButton *b : {_absorbForce, _floatForce, _eqButton, _eqButtonStop})
        b->setEnabled(_batteryGroup->Loaded());
    _reboot->setEnabled(_bullyGroup->Loaded());
}

QString ConfigPageBasic::loadBattery(const ConfigMenuReply &r)
{
    const QScopedValueRollback own(_settingValues, true);
    const quint32 unitType = menu()->UnitType();
    const QList<ConfigMenuLocal::Option> choices = ConfigMenuLocal::_qsetComboData.mid(
        0, unitType == WIDE_RANGE_UNIT_TYPE ? ConfigMenuLocal::_qsetComboData.size() : NARROW_QUICK_SET_ENTRIES);
    _qsetCombo->clear();
    for (const ConfigMenuLocal::Option &o : choices)
        _qsetCombo->addItem(o.label, o.value);
    const int nominal = int(r.Word(NOMINAL_VOLTS));
    const int choice = ConfigMenuLocal::IndexOf(choices, nominal);
    _qsetCombo->setCurrentIndex(choice);

    const VantrelInfo *model = menu()->TypeInfo();
    const bool known = model && model->absorbVoltsMax() > 0 && model->eqVoltsMax() > 0;
    // Absorb first: it bounds the other two.
    // A value outside its range shows as read; the group says so.
    _absorbVolts->setRange(volts(ABSORB_MINIMUM_TENTHS), known ? double(model->absorbVoltsMax()) : WIDEST_VOLTS);
    ConfigMenuGroup::Load(_absorbVolts, r.Value(ABSORB_VOLTS).toDouble());
    const int absorb = tenths(_absorbVolts);
    _eqVolts->setRange(volts(absorb), known ? double(model->eqVoltsMax()) : WIDEST_VOLTS);
    ConfigMenuGroup::Load(_eqVolts, r.Value(EQUALIZE_VOLTS).toDouble());
    _floatVolts->setRange(volts(FLOAT_MINIMUM_TENTHS), volts(absorb - 1));
    ConfigMenuGroup::Load(_floatVolts, r.Value(FLOAT_VOLTS).toDouble());

    _eqIntervalCache = int(r.Word(INTERVAL_DAYS));
    _eqRetryCache = int(r.Word(RETRY_DAYS));
    _eqTime->setTotalSeconds(int(r.Word(EQUALIZE_TIME)));
    _absorbMaxTime->setTotalSeconds(int(r.Word(ABSORB_TIME)));

    QString problem;
    if (!known)
        problem = UNKNOWN_MODEL_NOTE.arg(unitType);
    else if (choice < 0)
        problem = UNLISTED_VOLTAGE_NOTE.arg(nominal);
    setBatteryEditable(problem.isEmpty());
    applyAutoEqualize(_eqIntervalCache > 0);
    manageVoltageLimits();
    return problem;
}

void ConfigPageBasic::setBatteryEditable(bool editable)
{
    _batteryEditable = editable;
    for (QWidget *w : {static_cast<QWidget *>(_qsetCombo), static_cast<QWidget *>(_absorbVolts),
                       static_cast<QWidget *>(_absorbMaxTime), static_cast<QWidget *>(_eqVolts),
                       static_cast<QWidget *>(_eqTime), static_cast<QWidget *>(_eqAuto),
                       static_cast<QWidget *>(_floatVolts)})
        w->setEnabled(editable);
    _eqInterval->setEnabled(editable && _eqAuto->isChecked());
    _eqRetry->setEnabled(editable && _eqAuto->isChecked());
}

void ConfigPageBasic::applyAutoEqualize(bool on)
{
    _eqAuto->setChecked(on);
    _eqInterval->setEnabled(on && _batteryEditable);
    _eqRetry->setEnabled(on && _batteryEditable);
    if (on) {
        // An interval cached as 0 shows the minimum.
        _eqInterval->setMinimum(1);
        ConfigMenuGroup::Load(_eqInterval, qMax(1, _eqIntervalCache));
        ConfigMenuGroup::Load(_eqRetry, _eqRetryCache);
    } else {
        _eqInterval->setMinimum(0);
        _eqInterval->setValue(0);
        _eqRetry->setValue(0);
    }
}

void ConfigPageBasic::handleAutoEqButton(bool checked)
{
    applyAutoEqualize(checked);
}

// Voltage rules.

void ConfigPageBasic::manageVoltageLimits()
{
    const int absorb = tenths(_absorbVolts);
    _floatVolts->setMaximum(volts(absorb - 1));
    _eqVolts->setMinimum(volts(absorb));
    const int floatTenths = tenths(_floatVolts);
    const int equalize = tenths(_eqVolts);
    if (_minimumVolts && tenths(_minimumVolts) > floatTenths) {
        if (!_minimumVoltsTop)
            _minimumVoltsTop = _minimumVolts->maximum();
        _minimumVolts->setMaximum(volts(floatTenths));
        _minimumVolts->setValue(volts(floatTenths));
    }
    for (int bottom : {absorb, equalize}) {
        if (_maximumVolts && tenths(_maximumVolts) < bottom) {
            if (!_maximumVoltsBottom)
                _maximumVoltsBottom = _maximumVolts->minimum();
            _maximumVolts->setMinimum(volts(bottom));
            _maximumVolts->setValue(volts(bottom));
        }
    }
}

void ConfigPageBasic::handleVoltsChange()
{
    if (_settingValues)
        return;
    const QScopedValueRollback own(_settingValues, true);
    manageVoltageLimits();
}

void ConfigPageBasic::handleQsetButton(int index)
{
    if (!_batteryEditable || index < 0)
        return;
    const int nominal = _qsetCombo->itemData(index).toInt();
    const int n = nominal / 12;
    const QScopedValueRollback own(_settingValues, true);
    // A new nominal voltage: the Advanced bounds of the one before do not hold.
    if (_minimumVolts && _minimumVoltsTop)
        _minimumVolts->setMaximum(*_minimumVoltsTop);
    if (_maximumVolts && _maximumVoltsBottom)
        _maximumVolts->setMinimum(*_maximumVoltsBottom);
    _absorbVolts->setValue(volts(n * QUICK_ABSORB_TENTHS));
    manageVoltageLimits();
    _eqVolts->setValue(volts(n * QUICK_ABSORB_TENTHS));
    _floatVolts->setValue(volts(n * QUICK_FLOAT_TENTHS));
    _absorbMaxTime->setTotalMinutes(QUICK_SET_ABSORB_MINUTES);
    if (_maximumVolts)
        _maximumVolts->setValue(volts(n * QUICK_MAXIMUM_TENTHS));
    if (_minimumVolts)
        _minimumVolts->setValue(volts(n * QUICK_MINIMUM_TENTHS));
    if (_outputAmpsMaximum)
        if (const VantrelInfo *model = menu()->TypeInfo())
            _outputAmpsMaximum(model->GetOutputCurrentLimit(nominal));
}

// Commits.

void ConfigPageBasic::handleBtnBatteryCommit()
{
    if (_question || _qsetCombo->currentIndex() < 0)
        return;
    const int chosen = _qsetCombo->currentData().toInt();
    if (chosen == int(menu()->BatteryVoltage())) {
        handleBatteryClose(true);
        return;
    }
    _question = new QMessageBox(QMessageBox::Warning, WARNING_TITLE, WarningText(chosen),
                                QMessageBox::Yes | QMessageBox::No, window());
    _question->setTextFormat(Qt::PlainText);
    _question->setAttribute(Qt::WA_DeleteOnClose);
    _question->setWindowModality(Qt::ApplicationModal);
    connect(_question, &QMessageBox::finished, this,
            [this](int result) { handleBatteryClose(result == QMessageBox::Yes); });
    // The poll goes on while it is open.
    _question->show();
}

void ConfigPageBasic::handleBatteryClose(bool yes)
{
    if (!yes) {
        // Every edit of the page gives way to the controller's values.
        menu()->ReloadPage(page());
        return;
    }
    const bool autoEqualize = _eqAuto->isChecked();
    const int chosen = _qsetCombo->currentData().toInt();
    QList<WritePayload> writes;
    // Compared with the latest reply, which may have come while the question was open.
    if (chosen != int(menu()->BatteryVoltage()))
        writes.append(C::BattNominalVToRegister4245(chosen));
    writes.append(C::BattStageVoltsToRegister4149_4151(ConfigMenuGroup::Tenths(_absorbVolts),
                                                       ConfigMenuGroup::Tenths(_floatVolts),
                                                       ConfigMenuGroup::Tenths(_eqVolts)));
    writes.append(C::AbsorbTimeToRegister4154(_absorbMaxTime->totalSeconds()));
    writes.append(C::EqTimeToRegisters4162_4163(_eqTime->totalSeconds(),
                                                autoEqualize ? ConfigMenuGroup::Stepper(_eqInterval) : 0));
    writes.append(C::EqRetryToRegisters4159(autoEqualize ? ConfigMenuGroup::Stepper(_eqRetry) : 0));
    _batteryGroup->Commit(writes, Store::After);
}

void ConfigPageBasic::handleBtnChangeName()
{
    const QString name = _vantrelName->text();
    const QString why = NameProblem(name);
    if (!why.isEmpty()) {
        Tell(why);
        return;
    }
    if (_nameGroup->Commit({C::NameToReg4210(name)}, Store::No).isEmpty())
        return;
    // The row and the name switcher take the name at once, before the write goes out.
    VantrelNameChangeEvent event(VantrelNameChangeEvent::NAME_CHANGED, name);
    VantrelEvent::Dispatch(menu(), event);
    menu()->ReloadPage(page());
}

void ConfigPageBasic::handleBtnLedMode()
{
    if (_ledFunction->currentIndex() < 0)
        return;
    _ledGroup->Commit({C::ledModeToReg4207(_ledFunction->currentData().toInt())}, Store::After);
}

void ConfigPageBasic::sendCommand(ConfigMenuGroup *group, const QList<WritePayload> &writes)
{
    if (!group->Loaded() || !group->isEnabled())
        return;
    // A command, not a setting: nothing is stored with it.
    menu()->SendWrites(writes, Store::No);
}
