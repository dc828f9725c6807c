#include "controls/menus/config/ConfigAuxOutputs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

#include "controls/RegisterNumbers.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigMenuReply.h"
#include "controls/menus/config/ConfigPage.h"
#include "modules/VantrelInfo.h"
#include "modules/VantrelRegisterConversions.h"

namespace {

namespace R = RegisterNumbers;

using C = VantrelRegisterConversions;
using L = ConfigMenuLocal;
using Row = ConfigAuxOutputs::FunctionRow;
using Range = ConfigAuxOutputs::Range;

constexpr uint AUX_SETTINGS = R::AUX_FUNCTIONS;
constexpr uint AUX1_VOLTS_LO_ABS = R::AUX1_VOLTS_LO_ABS;
constexpr uint AUX1_DELAY = R::AUX1_DELAY_TIME;
constexpr uint AUX1_HOLD = R::AUX1_HOLD_TIME;
constexpr uint AUX2_PWM_WIDTH = R::AUX2_PWM_WIDTH;
constexpr uint AUX1_VOLTS_HI_ABS = R::AUX1_VOLTS_HI_ABS;
constexpr uint AUX2_VOLTS_HI_ABS = R::AUX2_VOLTS_HI_ABS;
constexpr uint AUX1_VOLTS_LO_REL = R::AUX1_VOLTS_LO_REL;
constexpr uint AUX1_VOLTS_HI_REL = R::AUX1_VOLTS_HI_REL;
constexpr uint AUX2_VOLTS_LO_REL = R::AUX2_VOLTS_LO_REL;
constexpr uint AUX2_VOLTS_HI_REL = R::AUX2_VOLTS_HI_REL;
constexpr uint AUX1_VOLTS_LO_PV = R::AUX1_VOLTS_LO_PV;
constexpr uint AUX1_VOLTS_HI_PV = R::AUX1_VOLTS_HI_PV;
constexpr uint AUX2_VOLTS_HI_PV = R::AUX2_VOLTS_HI_PV;
constexpr uint FAN_SPEED = R::ENABLE_FLAGS_3;
constexpr uint ENABLE_FLAGS_2 = R::ENABLE_FLAGS_2;

constexpr double VOLTS_STEP = 0.1;
constexpr double WHOLE_STEP = 1;
constexpr double AUX1_LOW_MINIMUM = 9.3;
constexpr double AUX1_HIGH_MINIMUM = 9.5;
constexpr double PWM_WIDTH_MAXIMUM = 5;

const QString AUX1 = QStringLiteral("AUX 1");
const QString AUX2 = QStringLiteral("AUX 2");

double tenths(double value)
{
    return std::round(value * 10);
}

void setStep(QDoubleSpinBox *spin, double step)
{
    spin->setDecimals(step >= WHOLE_STEP ? 0 : 1);
    spin->setSingleStep(step);
}

QDoubleSpinBox *stepper(ConfigPage &page, QWidget *parent, const QString &name)
{
    // A half-typed value does not move the other threshold: it counts once
    // the entry ends.
    QDoubleSpinBox *s = page.TenthsStepper(parent, 0, 0, name);
    setStep(s, VOLTS_STEP);
    return s;
}

QComboBox *choice(const ConfigPage &page, const QList<L::Option> &options, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setFont(page.Font());
    for (const L::Option &o : options)
        c->addItem(o.label, o.value);
    return c;
}

void setShown(QLabel *label, QWidget *control, bool shown)
{
    label->setVisible(shown);
    control->setVisible(shown);
}

// A null text hides the pair. The stepper is named after its output and
// label, for what it tells.
void showPair(QLabel *label, QWidget *control, const QString &text, const QString &output)
{
    if (!text.isNull()) {
        label->setText(text);
        control->setAccessibleName(output + u' ' + text);
    }
    setShown(label, control, !text.isNull());
}

std::optional<int> rowOf(const QList<Row> &rows, uint code)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].data == code)
            return i;
    return std::nullopt;
}

// A row without thresholds, and the same with a low or high stepper.
Row plainRow(const char *label, uint data)
{
    Row r;
    r.label = QString::fromLatin1(label);
    r.data = data;
    r.vlowSrc = L::K_NONE;
    r.vhighSrc = L::K_NONE;
    return r;
}

Row withLow(Row r, const QString &label, const QString &key, Range range)
{
    r.lowLabel = label;
    r.vlowSrc = key;
    r.vlow = range;
    return r;
}

Row withHigh(Row r, const QString &label, const QString &key, Range range)
{
    r.highLabel = label;
    r.vhighSrc = key;
    r.vhigh = range;
    return r;
}

} // namespace

// Tables.

QList<Row> ConfigAuxOutputs::Aux1FunctionList(quint32 aux1VoltsHigh)
{
    const double m = aux1VoltsHigh;
    const Range low{AUX1_LOW_MINIMUM, m};
    const Range high{AUX1_HIGH_MINIMUM, m};
    const Range rel{-RELATIVE_LIMIT, RELATIVE_LIMIT};
    const QString offVolts = QStringLiteral("Off Volts");
    const QString onVolts = QStringLiteral("On Volts");
    const QString lowRel = QStringLiteral("Relative - (V)");
    const QString highRel = QStringLiteral("Relative + (V)");
    const auto thresholds = [&](const char *label, uint data, const QString &lowLabel, const QString &highLabel,
                                const QString &lowKey, const QString &highKey, Range vlow, Range vhigh,
                                double diff) {
        Row r = withHigh(withLow(plainRow(label, data), lowLabel, lowKey, vlow), highLabel, highKey, vhigh);
        r.delay = QStringLiteral("Delay");
        r.hold = QStringLiteral("Hold");
        r.diff = diff;
        return r;
    };
    const auto soc = [](const char *label, uint data, const char *lowLabel, const char *highLabel) {
        Row r = withHigh(withLow(plainRow(label, data), QString::fromLatin1(lowLabel), L::K_VOLTS_HIGH_ABS, {5, 99}),
                         QString::fromLatin1(highLabel), L::K_VOLTS_HIGH_ABS, {7, 99});
        r.lowStepSize = WHOLE_STEP;
        r.highStepSize = WHOLE_STEP;
        return r;
    };
    return {
        thresholds("Diversion", 1, offVolts, onVolts, L::K_VOLTS_LOW_ABS, L::K_VOLTS_HIGH_ABS, low, high, 0.1),
        thresholds("Low Batt Disconnect", 2, offVolts, onVolts, L::K_VOLTS_LOW_ABS, L::K_VOLTS_HIGH_ABS, low, high,
                   0.1),
        thresholds("Waste Not High", 3, lowRel, highRel, L::K_VOLTS_LOW_REL, L::K_VOLTS_HIGH_REL, rel, rel, 0.2),
        thresholds("Waste Not Low", 4, lowRel, highRel, L::K_VOLTS_LOW_REL, L::K_VOLTS_HIGH_REL, rel, rel, 0.2),
        thresholds("PV V On High", 7, offVolts, onVolts, L::K_VOLTS_LO_PV, L::K_VOLTS_HI_PV, low, high, 0.4),
        thresholds("PV V On Low", 8, onVolts, offVolts, L::K_VOLTS_LO_PV, L::K_VOLTS_HI_PV, low, high, 0.4),
        plainRow("Toggle Test", 13),
        plainRow("Night Light", 14),
        plainRow("Day Light", 15),
        plainRow("Brindor Control", 16),
        plainRow("Float High", 17),
        plainRow("Float Low", 18),
        withLow(plainRow("Vent Fan High", 19), QStringLiteral("Vent On (V)"), L::K_VOLTS_HIGH_ABS, high),
        withLow(plainRow("Vent Fan Low", 20), QStringLiteral("Vent Off (V)"), L::K_VOLTS_HIGH_ABS, high),
        soc("SOC% High", 22, "Off SOC%", "On SOC%"),
        soc("SOC% Low", 23, "On SOC%", "Off SOC%"),
    };
}

QList<Row> ConfigAuxOutputs::Aux2FunctionList(quint32 aux2VoltsHi)
{
    const Range absolute{0, double(aux2VoltsHi)};
    const Range rel{-RELATIVE_LIMIT, RELATIVE_LIMIT};
    const auto withVolts = [](const char *label, uint data, const QString &key, Range vlow) {
        return withHigh(withLow(plainRow(label, data), QStringLiteral("Volts"), key, vlow), QStringLiteral("Width"),
                        L::K_PWM_V_WIDTH, {1, PWM_WIDTH_MAXIMUM});
    };
    Row brindor = withVolts("Brindor Control", BRINDOR_CONTROL, L::K_AUX2_VOLTS_HI_REL, rel);
    brindor.acdcCtrl = true;
    brindor.maxv = true;
    return {
        withVolts("Diversion High", 0, L::K_AUX2_VOLTS_ABS, absolute),
        withVolts("Diversion Low", 1, L::K_AUX2_VOLTS_ABS, absolute),
        withVolts("Waste Not High", 2, L::K_AUX2_VOLTS_HI_REL, rel),
        withVolts("Waste Not Low", 3, L::K_AUX2_VOLTS_HI_REL, rel),
        plainRow("Toggle Test", 6),
        withVolts("PV V On High", 7, L::K_AUX2_VOLTS_HI_PV, absolute),
        withVolts("PV V On Low", 8, L::K_AUX2_VOLTS_HI_PV, absolute),
        brindor,
        plainRow("Night Light", 11),
        plainRow("Day Light", 12),
        plainRow("Float High", 13),
        plainRow("Float Low", 14),
        plainRow("Druvel", 18),
    };
}

// Group.

ConfigAuxOutputs::ConfigAuxOutputs(ConfigPage *page)
    : QObject(page)
    , _page(page)
{
    buildTables();
    _group = page->AddGroup(QStringLiteral("AUX 1:"));
    _group->Needs({AUX_SETTINGS, AUX1_VOLTS_LO_ABS, AUX1_DELAY, AUX1_HOLD, AUX2_PWM_WIDTH, AUX1_VOLTS_HI_ABS,
                   AUX2_VOLTS_HI_ABS, AUX1_VOLTS_LO_REL, AUX1_VOLTS_HI_REL, AUX2_VOLTS_LO_REL, AUX2_VOLTS_HI_REL,
                   AUX1_VOLTS_LO_PV, AUX1_VOLTS_HI_PV, AUX2_VOLTS_HI_PV, FAN_SPEED, ENABLE_FLAGS_2});
    _group->CommitButton()->setToolTip(COMMIT_TOOLTIP);
    QWidget *body = _group->Body();
    // One grid for both outputs, so their columns line up.
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(page->Scaled(6));
    grid->setVerticalSpacing(page->Scaled(2));
    grid->setColumnStretch(2, 1);
    _group->BodyLayout()->addLayout(grid);
    int line = 0;
    const auto functionRow = [&](const QList<Row> &rows, QComboBox *&function, QComboBox *&enable) {
        function = new QComboBox(body);
        function->setFont(page->Font());
        for (const Row &r : rows)
            function->addItem(r.label, r.data);
        enable = choice(*page, L::_auxEnableList, body);
        grid->addWidget(function, line, 0);
        grid->addWidget(enable, line++, 1);
    };
    const auto stepperRow = [&](const QString &output, const QString &text, QLabel *&label, QDoubleSpinBox *&spin) {
        label = page->Caption(text, body);
        spin = stepper(*page, body, output + u' ' + text);
        grid->addWidget(label, line, 0);
        grid->addWidget(spin, line++, 1);
    };

    functionRow(_aux1FunctionList, _aux1Function, _aux1Enable);
    stepperRow(AUX1, QStringLiteral("Low Voltage"), _aux1LowLabel, _aux1LowVoltage);
    stepperRow(AUX1, QStringLiteral("High Voltage"), _aux1HighLabel, _aux1HiVoltage);
    stepperRow(AUX1, QStringLiteral("Delay Time"), _aux1DelayLabel, _aux1Delay);
    stepperRow(AUX1, QStringLiteral("Hold Time"), _aux1HoldLabel, _aux1Hold);

    grid->addWidget(page->Caption(QStringLiteral("AUX 2:"), body, true), line++, 0, 1, 3);
    functionRow(_aux2FunctionList, _aux2Function, _aux2Enable);
    stepperRow(AUX2, QStringLiteral("Low Voltage"), _aux2LowLabel, _aux2LowVoltage);
    stepperRow(AUX2, QStringLiteral("High Voltage"), _aux2HighLabel, _aux2HiVoltage);
    stepperRow(AUX2, QStringLiteral("Max Voltage"), _aux2MaxLabel, _aux2MaxVoltage);
    _aux2MaxVoltage->setRange(MAX_VOLTAGE_MINIMUM, MAX_VOLTAGE_MAXIMUM);
    _aux2BrindorDcAc = choice(*page, L::_aux2BrindorDcAcData, body);
    grid->addWidget(_aux2BrindorDcAc, line, 1);

    connect(_aux1Function, &QComboBox::currentIndexChanged, this, &ConfigAuxOutputs::handleAux1Change);
    connect(_aux2Function, &QComboBox::currentIndexChanged, this, &ConfigAuxOutputs::handleAux2Change);
    connect(_aux1LowVoltage, &QDoubleSpinBox::valueChanged, this, &ConfigAuxOutputs::handleAux1LowVoltageChange);
    connect(_aux1HiVoltage, &QDoubleSpinBox::valueChanged, this, &ConfigAuxOutputs::handleAux1HighVoltageChange);
    // A code none of the lists has stays until the user chooses.
    const auto chosen = [this](std::optional<uint> &unknown) {
        return [this, &unknown](int) {
            unknown.reset();
            updateProblem();
        };
    };
    connect(_aux1Function, &QComboBox::activated, this, chosen(_unknownAux1Func));
    connect(_aux2Function, &QComboBox::activated, this, chosen(_unknownAux2Func));
    connect(_aux1Enable, &QComboBox::activated, this, chosen(_unknownAux1Enable));
    connect(_aux2Enable, &QComboBox::activated, this, chosen(_unknownAux2Enable));

    _group->OnLoad([this](const ConfigMenuReply &r) { return load(r); });
    _group->OnCommit([this] { handleAuxCommit(); });
}

void ConfigAuxOutputs::buildTables()
{
    const VantrelInfo *model = _page->menu()->TypeInfo();
    _aux1VoltsHigh = model ? model->aux1VoltsHigh() : 0;
    _aux2VoltsHi = model ? model->aux2VoltsHi() : 0;
    _aux1FunctionList = Aux1FunctionList(_aux1VoltsHigh);
    _aux2FunctionList = Aux2FunctionList(_aux2VoltsHi);
}

void ConfigAuxOutputs::ModelChanged()
{
    const quint32 aux1 = _aux1VoltsHigh;
    const quint32 aux2 = _aux2VoltsHi;
    buildTables();
    // The same limits give the same rows: what the user set stays.
    if (_group->Loaded() && (aux1 != _aux1VoltsHigh || aux2 != _aux2VoltsHi)) {
        handleAux1Change();
        handleAux2Change();
    }
    updateProblem();
}

uint ConfigAuxOutputs::getIndexFromAux1Func(uint code) const
{
    return uint(rowOf(_aux1FunctionList, code).value_or(0));
}

uint ConfigAuxOutputs::getIndexFromAux2Func(uint code) const
{
    return uint(rowOf(_aux2FunctionList, code).value_or(0));
}

const Row *ConfigAuxOutputs::aux1Row() const
{
    const int i = _aux1Function->currentIndex();
    return i >= 0 && i < _aux1FunctionList.size() ? &_aux1FunctionList[i] : nullptr;
}

const Row *ConfigAuxOutputs::aux2Row() const
{
    const int i = _aux2Function->currentIndex();
    return i >= 0 && i < _aux2FunctionList.size() ? &_aux2FunctionList[i] : nullptr;
}

double *ConfigAuxOutputs::field(const QString &key)
{
    const std::pair<const QString &, double *> fields[] = {
        {L::K_VOLTS_LOW_ABS, &_aux1VoltsLowAbs},
        {L::K_VOLTS_HIGH_ABS, &_aux1VoltsHighAbs},
        {L::K_VOLTS_LOW_REL, &_aux1VoltsLowRel},
        {L::K_VOLTS_HIGH_REL, &_aux1VoltsHighRel},
        {L::K_VOLTS_LO_PV, &_aux1VoltsLoPv},
        {L::K_VOLTS_HI_PV, &_aux1VoltsHiPv},
        {L::K_AUX2_VOLTS_ABS, &_aux2VoltsHiAbs},
        {L::K_AUX2_VOLTS_HI_REL, &_aux2VoltsHiRel},
        {L::K_AUX2_VOLTS_HI_PV, &_aux2VoltsHiPv},
        {L::K_PWM_V_WIDTH, &_aux2PwmVwidth},
        {L::K_FAN_SPEED1_PWM_COMPARE, &_aux2FanSpeed1PwmCompare},
    };
    for (const auto &[name, value] : fields)
        if (name == key)
            return value;
    return nullptr;
}

void ConfigAuxOutputs::source(QDoubleSpinBox *spin, const QString &key, const Range &range)
{
    const double *value = field(key);
    if (!value)
        return;
    spin->setRange(range.minimum, range.maximum);
    // A field outside the function's range shows as it is: the group says so.
    ConfigMenuGroup::Load(spin, *value);
}

QString ConfigAuxOutputs::load(const ConfigMenuReply &r)
{
    const C::AuxSettings s = C::AuxSettings4165(r.Word(AUX_SETTINGS));
    _aux1VoltsLowAbs = r.Real(AUX1_VOLTS_LO_ABS);
    _aux1VoltsHighAbs = r.Real(AUX1_VOLTS_HI_ABS);
    _aux1VoltsLowRel = r.Real(AUX1_VOLTS_LO_REL);
    _aux1VoltsHighRel = r.Real(AUX1_VOLTS_HI_REL);
    _aux1VoltsLoPv = r.Real(AUX1_VOLTS_LO_PV);
    _aux1VoltsHiPv = r.Real(AUX1_VOLTS_HI_PV);
    _aux1DelayTime = r.Word(AUX1_DELAY) / 10.0;
    _aux1HoldTime = r.Word(AUX1_HOLD) / 10.0;
    _aux2VoltsHiAbs = r.Real(AUX2_VOLTS_HI_ABS);
    _aux2VoltsLoRel = r.Real(AUX2_VOLTS_LO_REL);
    _aux2VoltsHiRel = r.Real(AUX2_VOLTS_HI_REL);
    _aux2VoltsHiPv = r.Real(AUX2_VOLTS_HI_PV);
    _aux2PwmVwidth = r.Real(AUX2_PWM_WIDTH);
    _aux2FanSpeed1PwmCompare = _page->menu()->LatestWord(FAN_SPEED).value_or(r.Word(FAN_SPEED));
    ConfigMenuGroup::Load(_aux2MaxVoltage, _aux2VoltsHiPv);
    const quint16 flags2 = _page->menu()->LatestWord(ENABLE_FLAGS_2).value_or(r.Word(ENABLE_FLAGS_2));
    _aux2BrindorDcAc->setCurrentIndex(L::IndexOf(L::_aux2BrindorDcAcData, flags2 & C::Register4186DCbrindorEn));

    const auto select = [](QComboBox *combo, int index) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    };
    const auto unknown = [](bool listed, uint code) { return listed ? std::nullopt : std::optional<uint>(code); };
    const int enable1 = L::IndexOf(L::_auxEnableList, int(s.aux1Enable));
    const int enable2 = L::IndexOf(L::_auxEnableList, int(s.aux2Enable));
    select(_aux1Enable, enable1);
    select(_aux2Enable, enable2);
    _unknownAux1Enable = unknown(enable1 >= 0, s.aux1Enable);
    _unknownAux2Enable = unknown(enable2 >= 0, s.aux2Enable);
    // An unknown function shows no choice, rather than a row the controller
    // is not in.
    select(_aux1Function, rowOf(_aux1FunctionList, s.aux1Func).value_or(-1));
    select(_aux2Function, rowOf(_aux2FunctionList, s.aux2Func).value_or(-1));
    _unknownAux1Func = unknown(rowOf(_aux1FunctionList, s.aux1Func).has_value(), s.aux1Func);
    _unknownAux2Func = unknown(rowOf(_aux2FunctionList, s.aux2Func).has_value(), s.aux2Func);
    handleAux1Change();
    handleAux2Change();
    return problem();
}

void ConfigAuxOutputs::handleAux1Change()
{
    const Row *row = aux1Row();
    const QScopedValueRollback configuring(_configuring, true);
    if (!row) {
        // No function: no thresholds either.
        for (auto [label, spin] : {std::pair{_aux1LowLabel, _aux1LowVoltage}, {_aux1HighLabel, _aux1HiVoltage},
                                   {_aux1DelayLabel, _aux1Delay}, {_aux1HoldLabel, _aux1Hold}})
            setShown(label, spin, false);
        return;
    }
    showPair(_aux1LowLabel, _aux1LowVoltage, row->lowLabel, AUX1);
    showPair(_aux1HighLabel, _aux1HiVoltage, row->highLabel, AUX1);
    setShown(_aux1DelayLabel, _aux1Delay, !row->delay.isNull());
    setShown(_aux1HoldLabel, _aux1Hold, !row->hold.isNull());
    if (!row->delay.isNull()) {
        _aux1Delay->setRange(DELAY_MINIMUM, TIME_MAXIMUM);
        ConfigMenuGroup::Load(_aux1Delay, _aux1DelayTime);
    }
    if (!row->hold.isNull()) {
        _aux1Hold->setRange(0, TIME_MAXIMUM);
        ConfigMenuGroup::Load(_aux1Hold, _aux1HoldTime);
    }
    setStep(_aux1LowVoltage, row->lowStepSize.value_or(VOLTS_STEP));
    setStep(_aux1HiVoltage, row->highStepSize.value_or(VOLTS_STEP));
    source(_aux1LowVoltage, row->vlowSrc, row->vlow);
    source(_aux1HiVoltage, row->vhighSrc, row->vhigh);
}

void ConfigAuxOutputs::handleAux2Change()
{
    const Row *row = aux2Row();
    const QScopedValueRollback configuring(_configuring, true);
    if (!row) {
        for (auto [label, spin] : {std::pair{_aux2LowLabel, _aux2LowVoltage}, {_aux2HighLabel, _aux2HiVoltage},
                                   {_aux2MaxLabel, _aux2MaxVoltage}})
            setShown(label, spin, false);
        _aux2BrindorDcAc->hide();
        return;
    }
    showPair(_aux2LowLabel, _aux2LowVoltage, row->lowLabel, AUX2);
    showPair(_aux2HighLabel, _aux2HiVoltage, row->highLabel, AUX2);
    _aux2BrindorDcAc->setVisible(row->acdcCtrl);
    setShown(_aux2MaxLabel, _aux2MaxVoltage, row->maxv);
    setStep(_aux2LowVoltage, VOLTS_STEP);
    setStep(_aux2HiVoltage, WHOLE_STEP);
    source(_aux2LowVoltage, row->vlowSrc, row->vlow);
    source(_aux2HiVoltage, row->vhighSrc, row->vhigh);
}

void ConfigAuxOutputs::handleAux1LowVoltageChange()
{
    keepAux1Gap(true);
}

void ConfigAuxOutputs::handleAux1HighVoltageChange()
{
    keepAux1Gap(false);
}

void ConfigAuxOutputs::keepAux1Gap(bool lowChanged)
{
    const Row *row = aux1Row();
    if (_configuring || !row || !row->diff)
        return;
    // In tenths: the gap compares exactly.
    const double gap = tenths(*row->diff);
    const double low = tenths(_aux1LowVoltage->value());
    const double high = tenths(_aux1HiVoltage->value());
    // The user's change moves the other stepper, not the other way back.
    const QScopedValueRollback coupling(_configuring, true);
    if (lowChanged && low > high - gap)
        ConfigMenuGroup::Show(_aux1HiVoltage, (low + gap) / 10);
    else if (!lowChanged && high < low + gap)
        ConfigMenuGroup::Show(_aux1LowVoltage, (high - gap) / 10);
}

QString ConfigAuxOutputs::problem() const
{
    QStringList why;
    if (_aux1VoltsHigh == 0 || _aux2VoltsHi == 0)
        why.append(UNKNOWN_MODEL_NOTE);
    if (_unknownAux1Func)
        why.append(UNKNOWN_FUNCTION_NOTE.arg(1).arg(*_unknownAux1Func));
    if (_unknownAux1Enable)
        why.append(UNKNOWN_ENABLE_NOTE.arg(1).arg(*_unknownAux1Enable));
    if (_unknownAux2Func)
        why.append(UNKNOWN_FUNCTION_NOTE.arg(2).arg(*_unknownAux2Func));
    if (_unknownAux2Enable)
        why.append(UNKNOWN_ENABLE_NOTE.arg(2).arg(*_unknownAux2Enable));
    return why.join(u' ');
}

void ConfigAuxOutputs::updateProblem()
{
    _group->SetProblem(problem());
}

QList<WritePayload> ConfigAuxOutputs::writes()
{
    const Row *row1 = aux1Row();
    const Row *row2 = aux2Row();
    if (!row1 || !row2 || _aux1Enable->currentIndex() < 0 || _aux2Enable->currentIndex() < 0)
        return {};
    // Typed text counts as entered, the gap kept, before anything is read
    // (the group refused any typed past a bound).
    for (QDoubleSpinBox *spin : {_aux1LowVoltage, _aux1HiVoltage, _aux1Delay, _aux1Hold, _aux2LowVoltage,
                                 _aux2HiVoltage, _aux2MaxVoltage})
        spin->interpretText();
    const auto store = [this](const QString &key, QDoubleSpinBox *spin) {
        if (double *f = field(key))
            *f = ConfigMenuGroup::Stepper(spin);
    };
    // Where both keys name one field the low stepper's value is kept.
    store(row1->vhighSrc, _aux1HiVoltage);
    store(row1->vlowSrc, _aux1LowVoltage);
    if (!row1->delay.isNull())
        _aux1DelayTime = ConfigMenuGroup::Stepper(_aux1Delay);
    if (!row1->hold.isNull())
        _aux1HoldTime = ConfigMenuGroup::Stepper(_aux1Hold);
    store(row2->vlowSrc, _aux2LowVoltage);
    store(row2->vhighSrc, _aux2HiVoltage);
    if (row2->data == BRINDOR_CONTROL)
        _aux2VoltsHiPv = ConfigMenuGroup::Stepper(_aux2MaxVoltage);

    const ConfigMenuLocal *menu = _page->menu();
    // Built on the latest words: a queued write of another group stays.
    const quint16 fan = menu->LatestWord(FAN_SPEED).value_or(quint16(_aux2FanSpeed1PwmCompare));
    const quint16 flags2 = menu->LatestWord(ENABLE_FLAGS_2).value_or(quint16(menu->EnableFlags2()));
    C::AuxRegisterSettings r;
    r.aux1Func = row1->data;
    r.aux1Enable = _aux1Enable->currentData().toUInt();
    r.aux2Func = row2->data;
    r.aux2Enable = _aux2Enable->currentData().toUInt();
    r.Aux1VoltsLoAbs = tenths(_aux1VoltsLowAbs);
    r.Aux1DelayT = tenths(_aux1DelayTime);
    r.Aux1HoldT = tenths(_aux1HoldTime);
    r.Aux2PwmVwidth = std::round(_aux2PwmVwidth);
    r.Aux1VoltsHiAbs = tenths(_aux1VoltsHighAbs);
    r.Aux2VoltsHiAbs = tenths(_aux2VoltsHiAbs);
    r.Aux1VoltsLoRel = tenths(_aux1VoltsLowRel);
    r.Aux1VoltsHiRel = tenths(_aux1VoltsHighRel);
    r.Aux2VoltsLoRel = tenths(_aux2VoltsLoRel);
    r.Aux2VoltsHiRel = tenths(_aux2VoltsHiRel);
    r.Aux1VoltsLoPv = tenths(_aux1VoltsLoPv);
    r.Aux1VoltsHiPv = tenths(_aux1VoltsHiPv);
    r.Aux2VoltsHiPv = tenths(_aux2VoltsHiPv);
    r.FanSpeed1PwmCompare = fan;
    _aux2FanSpeed1PwmCompare = fan;
    return {C::AuxSettingsToRegisters4165_4182(r),
            C::Aux2AcDcToRegisters4186(_aux2BrindorDcAc->currentData().toInt(), flags2)};
}

void ConfigAuxOutputs::handleAuxCommit()
{
    const QList<WritePayload> payloads = writes();
    if (!payloads.isEmpty())
        _group->Commit(payloads, L::Store::After);
}
