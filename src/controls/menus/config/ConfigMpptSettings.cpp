#include "controls/menus/config/ConfigMpptSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/RegisterNumbers.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigMenuReply.h"
#include "controls/menus/config/ConfigPage.h"
#include "modules/VantrelInfo.h"
#include "modules/VantrelMpptMode.h"
#include "modules/VantrelRegisterConversions.h"

namespace {

namespace R = RegisterNumbers;

using C = VantrelRegisterConversions;
using L = ConfigMenuLocal;

constexpr uint MODE = R::MPPT_MODE;
constexpr uint INTERVAL = R::SWEEP_INTERVAL;
constexpr uint DEPTH = R::SWEEP_DEPTH;
constexpr uint PV_VOC = R::MPP_PERCENT_VOC;
constexpr uint MPP_VOLTS = R::MPP_VOLTS;
constexpr uint MINIMUM_VOLTS = R::MINIMUM_SWEEP_VOLTS;

// What the interval selects below a sweep interval.
constexpr int MANUAL = 0;
constexpr int TWIDDLE = 1;
constexpr int FIRST_SWEEP = 2;

constexpr int CREATION_MAXIMUM = 99;
constexpr int WIDEST = 100;

const QString SWEEP_INTERVAL = QStringLiteral("Sweep Interval(min)");
const QString SWEEP_DEPTH = QStringLiteral("Sweep Depth (%Watts)");

bool sweepDepthMode(uint mode)
{
    return mode == L::ENUM_LEGACY_PO || mode == L::ENUM_MICRO_HYDRO;
}

QLabel *label(const ConfigPage &page, const QString &text, QWidget *parent)
{
    return page.Caption(text, parent);
}

} // namespace

const QList<ConfigMpptSettings::Mode> ConfigMpptSettings::_mpptModeList{
    {QStringLiteral("Micro Hydro"), L::ENUM_MICRO_HYDRO, SWEEP_INTERVAL, {0, 99}, SWEEP_DEPTH, {2, 99}},
    {QStringLiteral("Legacy P&O"), L::ENUM_LEGACY_PO, SWEEP_INTERVAL, {0, 99}, SWEEP_DEPTH, {2, 99}},
    {QStringLiteral("Solar"), L::ENUM_SOLAR, SWEEP_INTERVAL, {0, 99}, {}, {}},
    {QStringLiteral("Wind Track"), L::ENUM_WIND_TRACK, {}, {}, {}, {}},
    {QStringLiteral("Dynamic"), L::ENUM_DYNAMIC, SWEEP_INTERVAL, {0, 99}, {}, {}},
    {QStringLiteral("U-Set Voc%"), L::ENUM_U_SET, SWEEP_INTERVAL, {0, 100}, QStringLiteral("PV Voc %"), {30, 100}},
};

int ConfigMpptSettings::ModeIndex(uint value)
{
    for (int i = 0; i < _mpptModeList.size(); ++i)
        if (_mpptModeList[i].value == value)
            return i;
    return -1;
}

ConfigMpptSettings::ConfigMpptSettings(ConfigMenuLocal *menu, QObject *parent)
    : QObject(parent)
    , _menu(menu)
{
}

ConfigMenuGroup *ConfigMpptSettings::AddBasicGroup(ConfigPage *basic)
{
    _basicGroup = basic->AddGroup(TITLE);
    _basicGroup->Needs({MODE});
    QWidget *body = _basicGroup->Body();
    auto *row = new QHBoxLayout;
    _mpptType = new QComboBox(body);
    _mpptType->setFont(basic->Font());
    for (const Mode &m : _mpptModeList)
        _mpptType->addItem(m.label, m.value);
    _mpptType->setCurrentIndex(0);
    _mpptActive = new QComboBox(body);
    _mpptActive->setFont(basic->Font());
    for (const L::Option &o : L::_mpptActiveList)
        _mpptActive->addItem(o.label, o.value);
    _mpptActive->setCurrentIndex(0);
    row->addWidget(_mpptType);
    row->addWidget(_mpptActive);
    row->addStretch(1);
    _basicGroup->BodyLayout()->addLayout(row);
    // Every choice, also of the entry already chosen, shapes the Tech group.
    connect(_mpptType, &QComboBox::activated, this, &ConfigMpptSettings::handleMpptTypeClose);

    _basicGroup->CommitButton()->setToolTip(BASIC_COMMIT_TOOLTIP);
    _basicGroup->OnLoad([this](const ConfigMenuReply &r) { return loadBasic(r); });
    _basicGroup->OnCommit([this] { handleBtnMpptBasicModeCommit(); });
    return _basicGroup;
}

ConfigMenuGroup *ConfigMpptSettings::AddTechGroup(ConfigPage *tech)
{
    _techGroup = tech->AddGroup(TITLE);
    _techGroup->Needs({MODE, INTERVAL, DEPTH, PV_VOC, MPP_VOLTS, MINIMUM_VOLTS});
    QWidget *body = _techGroup->Body();
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;

    _intervalLabel = label(*tech, SWEEP_INTERVAL, body);
    _intervalCtrl = tech->WholeStepper(body, 0, CREATION_MAXIMUM, SWEEP_INTERVAL);
    _depthLabel = label(*tech, SWEEP_DEPTH, body);
    _depthCtrl = tech->WholeStepper(body, 0, CREATION_MAXIMUM, SWEEP_DEPTH);
    _mppVLabel = label(*tech, QStringLiteral("MPP Voltage"), body);
    _mppV = tech->TenthsStepper(body, 0, CREATION_MAXIMUM, QStringLiteral("MPP Voltage"));
    _minVLabel = label(*tech, QStringLiteral("Minimum Voltage"), body);
    _minV = tech->TenthsStepper(body, 0, CREATION_MAXIMUM, QStringLiteral("Minimum Voltage"));
    for (auto [text, control] : {std::pair<QLabel *, QWidget *>{_intervalLabel, _intervalCtrl},
                                 {_depthLabel, _depthCtrl}, {_mppVLabel, _mppV}, {_minVLabel, _minV}}) {
        grid->addWidget(text, row, 0);
        grid->addWidget(control, row++, 1);
    }
    for (QWidget *w : {static_cast<QWidget *>(_intervalLabel), static_cast<QWidget *>(_intervalCtrl),
                       static_cast<QWidget *>(_depthLabel), static_cast<QWidget *>(_depthCtrl)})
        w->hide();

    _mpptTwiddle = new QCheckBox(QStringLiteral("Twiddle Dither"), body);
    _mpptTwiddle->setToolTip(QStringLiteral("Twiddle Dither"));
    _mpptManual = new QCheckBox(QStringLiteral("Manual"), body);
    _mpptManual->setToolTip(QStringLiteral("Set Manual Maximum Power Point Voltage"));
    for (QCheckBox *box : {_mpptTwiddle, _mpptManual})
        box->setFont(tech->Font());
    grid->addWidget(_mpptTwiddle, row, 0);
    grid->addWidget(_mpptManual, row++, 1);
    connect(_mpptTwiddle, &QCheckBox::clicked, this, &ConfigMpptSettings::handleMpptTwiddle);
    connect(_mpptManual, &QCheckBox::clicked, this, &ConfigMpptSettings::handleMppvManual);

    _modeWindButton = new QPushButton(QStringLiteral("Wind Graph"), body);
    _modeWindButton->setFont(tech->Font());
    _modeWindButton->hide();
    connect(_modeWindButton, &QPushButton::clicked, this, &ConfigMpptSettings::windGraphRequested);
    grid->addWidget(_modeWindButton, row++, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    _techGroup->BodyLayout()->addLayout(grid);

    _techGroup->CommitButton()->setToolTip(TECH_COMMIT_TOOLTIP);
    _techGroup->OnLoad([this](const ConfigMenuReply &r) { return loadTech(r); });
    _techGroup->OnCommit([this] { handleBtnMpptModeTechCommit(); });
    return _techGroup;
}

const ConfigMpptSettings::Mode *ConfigMpptSettings::SelectedMode() const
{
    const int i = _mpptType ? _mpptType->currentIndex() : -1;
    return i >= 0 && i < _mpptModeList.size() ? &_mpptModeList[i] : nullptr;
}

std::optional<quint32> ConfigMpptSettings::ModeWord() const
{
    const Mode *mode = SelectedMode();
    if (!mode || _mpptActive->currentIndex() < 0)
        return std::nullopt;
    return mode->value | quint32(_mpptActive->currentData().toUInt());
}

bool ConfigMpptSettings::selectMode(quint32 word)
{
    const uint mode = VantrelMpptMode::GetMpptModeRaw(word & 0xFFFFu);
    const int index = ModeIndex(mode);
    _mpptActive->setCurrentIndex(L::IndexOf(L::_mpptActiveList, VantrelMpptMode::GetModeActive(word) ? 1 : 0));
    if (index < 0) {
        // Shown as no choice rather than as an entry the controller is not in.
        _mpptType->setCurrentIndex(-1);
        _unknownMode = mode;
        return false;
    }
    _unknownMode.reset();
    _mpptType->setCurrentIndex(index);
    return true;
}

QString ConfigMpptSettings::loadBasic(const ConfigMenuReply &reply)
{
    if (selectMode(reply.Word(MODE)))
        configureMpptCtrls(*SelectedMode());
    updateProblems();
    return basicProblem();
}

QString ConfigMpptSettings::loadTech(const ConfigMenuReply &reply)
{
    _depth = int(reply.UnsignedValue(DEPTH) & 0xFFFFu);
    _pvVoc = int(reply.UnsignedValue(PV_VOC) & 0xFFFFu);

    // In every mode, so a value loaded under another mode than micro hydro
    // is written back as it was read.
    fitVoltsToModel();
    ConfigMenuGroup::Load(_mppV, reply.Value(MPP_VOLTS).toDouble());
    ConfigMenuGroup::Load(_minV, reply.Value(MINIMUM_VOLTS).toDouble());

    // Loaded within the widest ranges of the list; the mode's own set-up
    // below narrows them.
    const bool known = selectMode(reply.Word(MODE));
    const int interval = int(reply.UnsignedValue(INTERVAL) & 0xFFFFu);
    _intervalCtrl->setRange(0, WIDEST);
    _depthCtrl->setRange(0, WIDEST);
    _intervalCtrl->setValue(interval);
    _depthCtrl->setValue(_depth);
    _mpptManual->setChecked(interval == MANUAL);
    _mpptTwiddle->setChecked(interval == TWIDDLE);
    if (interval == MANUAL)
        handleMppvManual(true);
    else if (interval == TWIDDLE)
        handleMpptTwiddle(true);
    if (known) {
        // The mode's ranges first: a value outside them shows as read.
        configureMpptCtrls(*SelectedMode());
        mpptInitComponents(SelectedMode()->value);
        ConfigMenuGroup::Load(_intervalCtrl, interval);
    }
    updateProblems();
    return techProblem();
}

void ConfigMpptSettings::configureMpptCtrls(const Mode &entry)
{
    if (!_techGroup)
        return;
    const bool hydro = entry.value == L::ENUM_MICRO_HYDRO;
    for (QWidget *w : {static_cast<QWidget *>(_mppVLabel), static_cast<QWidget *>(_mppV),
                       static_cast<QWidget *>(_minVLabel), static_cast<QWidget *>(_minV),
                       static_cast<QWidget *>(_mpptTwiddle), static_cast<QWidget *>(_mpptManual)})
        w->setVisible(hydro);
    if (hydro)
        fitVoltsToModel();

    _intervalLabel->setVisible(entry.hasInterval());
    _intervalCtrl->setVisible(entry.hasInterval());
    if (entry.hasInterval()) {
        _intervalLabel->setText(entry.intervalLabel);
        _intervalCtrl->setAccessibleName(entry.intervalLabel);
        _intervalCtrl->setEnabled(true);
        _intervalCtrl->setRange(entry.interval.minimum, entry.interval.maximum);
    }
    _depthLabel->setVisible(entry.hasDepth());
    _depthCtrl->setVisible(entry.hasDepth());
    if (entry.hasDepth()) {
        _depthLabel->setText(entry.depthLabel);
        _depthCtrl->setAccessibleName(entry.depthLabel);
        _depthCtrl->setEnabled(true);
        _depthCtrl->setRange(entry.depth.minimum, entry.depth.maximum);
    }
    _modeWindButton->setVisible(entry.value == L::ENUM_WIND_TRACK);
    if (hydro)
        syncSelectors();
}

void ConfigMpptSettings::fitVoltsToModel()
{
    // Up to the model's highest input voltage; an unknown model has none,
    // and its group is not written.
    const VantrelInfo *model = _menu->TypeInfo();
    const double maximum = model ? model->GetMaxVoltage() : 0;
    _modelKnown = maximum > 0;
    if (_modelKnown)
        for (QDoubleSpinBox *s : {_mppV, _minV})
            s->setMaximum(maximum);
}

void ConfigMpptSettings::syncSelectors()
{
    // Only micro hydro shows the boxes; elsewhere the interval is edited
    // as a number, so on the way back the boxes take what it selects.
    const int interval = _intervalCtrl->value();
    _mpptManual->setChecked(interval == MANUAL);
    _mpptTwiddle->setChecked(interval == TWIDDLE);
    const int minimum = interval == MANUAL ? MANUAL : interval == TWIDDLE ? TWIDDLE : FIRST_SWEEP;
    _intervalCtrl->setMinimum(minimum);
    _intervalCtrl->setEnabled(interval >= FIRST_SWEEP);
    _depthCtrl->setEnabled(interval != MANUAL);
}

void ConfigMpptSettings::mpptInitComponents(uint mode)
{
    if (!_depthCtrl)
        return;
    if (sweepDepthMode(mode))
        ConfigMenuGroup::Load(_depthCtrl, _depth);
    else if (mode == L::ENUM_U_SET)
        ConfigMenuGroup::Load(_depthCtrl, _pvVoc);
}

void ConfigMpptSettings::handleMpptTypeClose(int)
{
    const Mode *mode = SelectedMode();
    if (!mode)
        return;
    // The user's choice: nothing made up is written any more.
    _unknownMode.reset();
    configureMpptCtrls(*mode);
    mpptInitComponents(mode->value);
    updateProblems();
}

void ConfigMpptSettings::handleMpptTwiddle(bool checked)
{
    if (checked) {
        if (_mpptManual->isChecked()) {
            _mpptManual->setChecked(false);
            _depthCtrl->setEnabled(true);
        }
        _intervalCtrl->setEnabled(false);
        _intervalCtrl->setMinimum(TWIDDLE);
        _intervalCtrl->setValue(TWIDDLE);
    } else {
        _intervalCtrl->setEnabled(true);
        _intervalCtrl->setMinimum(FIRST_SWEEP);
        _intervalCtrl->setValue(FIRST_SWEEP);
    }
}

void ConfigMpptSettings::handleMppvManual(bool checked)
{
    if (checked) {
        _mpptTwiddle->setChecked(false);
        _depthCtrl->setEnabled(false);
        _intervalCtrl->setEnabled(false);
        _intervalCtrl->setMinimum(MANUAL);
        _intervalCtrl->setValue(MANUAL);
    } else {
        _depthCtrl->setEnabled(true);
        _intervalCtrl->setMinimum(FIRST_SWEEP);
        _intervalCtrl->setValue(FIRST_SWEEP);
        _intervalCtrl->setEnabled(true);
    }
}

QString ConfigMpptSettings::basicProblem() const
{
    return _unknownMode ? UNKNOWN_MODE_NOTE.arg(*_unknownMode) : QString();
}

QString ConfigMpptSettings::techProblem() const
{
    return _modelKnown ? basicProblem() : UNKNOWN_MODEL_NOTE;
}

void ConfigMpptSettings::updateProblems()
{
    // Each group takes it once loaded; its loader returns the same.
    if (_basicGroup)
        _basicGroup->SetProblem(basicProblem());
    if (_techGroup)
        _techGroup->SetProblem(techProblem());
}

void ConfigMpptSettings::handleBtnMpptBasicModeCommit()
{
    const std::optional<quint32> word = ModeWord();
    if (!word)
        return;
    _basicGroup->Commit({C::MpptModeToRegister4164(*word)}, L::Store::After);
}

void ConfigMpptSettings::handleBtnMpptModeTechCommit()
{
    const std::optional<quint32> word = ModeWord();
    if (!word)
        return;
    const uint mode = SelectedMode()->value;
    QList<WritePayload> writes;
    if (mode == L::ENUM_MICRO_HYDRO)
        writes.append(C::MppvToRegister4192(ConfigMenuGroup::Tenths(_mppV)));
    writes.append(C::SweepIntervalToRegister4197(ConfigMenuGroup::Stepper(_intervalCtrl)));
    const int depth = ConfigMenuGroup::Stepper(_depthCtrl);
    writes.append(C::SweepDepthToRegister4200(sweepDepthMode(mode) ? depth : _depth));
    writes.append(C::MpptPercentVocToRegister4204(mode == L::ENUM_U_SET ? depth : _pvVoc));
    writes.append(C::MinSwpVoltageToRegister4198(ConfigMenuGroup::Tenths(_minV)));
    writes.append(C::MpptModeToRegister4164(*word));
    _techGroup->Commit(writes, L::Store::After);
}
