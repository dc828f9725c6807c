#include "controls/menus/config/ConfigPageAdvanced.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/RegisterNumbers.h"
#include "controls/menus/config/ConfigAuxOutputs.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigMenuReply.h"
#include "controls/menus/config/ConfigPageBasic.h"
#include "modules/VantrelInfo.h"
#include "modules/VantrelRegisterConversions.h"

namespace {

namespace R = RegisterNumbers;

using C = VantrelRegisterConversions;
using L = ConfigMenuLocal;

constexpr uint USB_MODE = R::USB_COMM_MODE;
constexpr uint OUTPUT_AMPS = R::OUTPUT_CURRENT_LIMIT;
constexpr uint MAXIMUM_VOLTS = R::TEMP_COMP_MAXIMUM_VOLTS;
constexpr uint MINIMUM_VOLTS = R::TEMP_COMP_MINIMUM_VOLTS;
constexpr uint TEMP_COMP = R::TEMP_COMP_VALUE;
constexpr uint INFO_FLAGS_1 = 4130;
constexpr uint INPUT_AMPS = R::INPUT_CURRENT_LIMIT;
constexpr uint TARGET_VOLTS = 4244;
constexpr uint CAPACITY = R::BATTERY_CAPACITY;
constexpr uint EFFICIENCY = R::BATTERY_EFFICIENCY;
constexpr uint WINDOW = R::TEMP_COMP_WINDOW;
constexpr uint AH_COMPENSATION = R::AH_COMPENSATION;

constexpr double LAMP_SIZE = 16;

QGridLayout *grid(ConfigMenuGroup *group)
{
    auto *g = new QGridLayout;
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(group->page()->Scaled(6));
    g->setVerticalSpacing(group->page()->Scaled(2));
    g->setColumnStretch(3, 1);
    group->BodyLayout()->addLayout(g);
    return g;
}

// A lit amber lamp with a clipped wave on it.
QPixmap lampPicture(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(0, 0, side, side).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(0x80, 0x40, 0x00), 1));
    p.setBrush(QColor(0xFF, 0xA0, 0x00));
    p.drawEllipse(box);
    const qreal w = box.width();
    const qreal top = box.top() + w * 0.35;
    const qreal bottom = box.top() + w * 0.7;
    QPainterPath wave(QPointF(box.left() + w * 0.15, bottom));
    wave.lineTo(box.left() + w * 0.3, top);
    wave.lineTo(box.left() + w * 0.7, top);
    wave.lineTo(box.left() + w * 0.85, bottom);
    p.setPen(QPen(Qt::white, qMax(1.0, w / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    return pixmap;
}

} // namespace

ConfigPageAdvanced::ConfigPageAdvanced(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_ADVANCED, parent)
{
    _aux = new ConfigAuxOutputs(this);
    addLimitsGroup();
    addTempCompGroup();
    addDruvelGroup();
    addUsbModeGroup();
    if (ConfigPageBasic *basic = menu->BasicPage())
        basic->LinkLimits(_tempMinVolt, _tempMaxVolt, [this](quint32 amps) { setOutputAmpsMaximum(amps); });
}

QString ConfigPageAdvanced::TargetText(quint16 tenthsOfVolt)
{
    return TARGET_HEADING + u'\n' + QString::number(tenthsOfVolt / 10.0, 'g', QLocale::FloatingPointShortest)
           + QStringLiteral(" V");
}

void ConfigPageAdvanced::EveryReply(const ConfigMenuReply &reply)
{
    _limitsClip->setVisible((reply.Word(INFO_FLAGS_1) & CURRENT_LIMIT_BIT) != 0);
    _tempTargetV->setText(TargetText(reply.Word(TARGET_VOLTS)));
}

void ConfigPageAdvanced::ModelChanged()
{
    _aux->ModelChanged();
}

// Limits.

void ConfigPageAdvanced::addLimitsGroup()
{
    _limitsGroup = AddGroup(LIMITS_TITLE);
    _limitsGroup->Needs({OUTPUT_AMPS, INPUT_AMPS, MAXIMUM_VOLTS, MINIMUM_VOLTS});
    _limitsGroup->CommitButton()->setToolTip(LIMITS_TOOLTIP);
    QWidget *body = _limitsGroup->Body();
    QGridLayout *g = grid(_limitsGroup);
    _limitsOutputAmps = WholeStepper(body, OUTPUT_AMPS_MINIMUM, OUTPUT_AMPS_MINIMUM, tr("Output Amps"));
    _limitsInputAmps = WholeStepper(body, INPUT_AMPS_MINIMUM, INPUT_AMPS_MAXIMUM, tr("Input Amps"));
    _tempMinVolt = TenthsStepper(body, 0, MINIMUM_VOLTS_TOP, tr("Minimum Volts"));
    _tempMaxVolt = TenthsStepper(body, 0, MAXIMUM_VOLTS_TOP, tr("Maximum Volts"));
    _limitsClip = new QLabel(body);
    _limitsClip->setPixmap(lampPicture(Scaled(LAMP_SIZE)));
    _limitsClip->setToolTip(CLIP_TOOLTIP);
    // Coming and going, it moves nothing else.
    QSizePolicy keep = _limitsClip->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    _limitsClip->setSizePolicy(keep);
    _limitsClip->hide();
    g->addWidget(Caption(QStringLiteral("Output Amps"), body), 0, 0);
    g->addWidget(_limitsOutputAmps, 0, 1);
    g->addWidget(_limitsClip, 0, 2);
    g->addWidget(Caption(QStringLiteral("Input Amps"), body), 1, 0);
    g->addWidget(_limitsInputAmps, 1, 1);
    g->addWidget(Caption(QStringLiteral("Minimum Volts"), body), 2, 0);
    g->addWidget(_tempMinVolt, 2, 1);
    g->addWidget(Caption(QStringLiteral("Maximum Volts"), body), 3, 0);
    g->addWidget(_tempMaxVolt, 3, 1);

    _limitsGroup->OnLoad([this](const ConfigMenuReply &r) {
        const VantrelInfo *model = menu()->TypeInfo();
        setOutputAmpsMaximum(model ? model->GetOutputCurrentLimit(menu()->BatteryVoltage()) : 0);
        // Whole amps, as the steppers step; a value past a bound shows as read.
        ConfigMenuGroup::Load(_limitsOutputAmps, qRound(r.Real(OUTPUT_AMPS)));
        ConfigMenuGroup::Load(_limitsInputAmps, qRound(r.Real(INPUT_AMPS)));
        // The minimums stay as the Basic page's voltage rules may have left them.
        _tempMaxVolt->setMaximum(MAXIMUM_VOLTS_TOP);
        ConfigMenuGroup::Load(_tempMaxVolt, r.Real(MAXIMUM_VOLTS));
        _tempMinVolt->setMaximum(_tempMaxVolt->maximum() - 1);
        ConfigMenuGroup::Load(_tempMinVolt, r.Real(MINIMUM_VOLTS));
        return limitsProblem();
    });
    _limitsGroup->OnCommit([this] { handleBtnLmitsCommit(); });
}

void ConfigPageAdvanced::setOutputAmpsMaximum(quint32 amps)
{
    _outputLimit = amps;
    // No limit below the stepper's minimum: the stepper keeps a sound range
    // and the group says why it writes nothing.
    _limitsOutputAmps->setRange(OUTPUT_AMPS_MINIMUM, qMax(OUTPUT_AMPS_MINIMUM, int(amps)));
    _limitsGroup->SetProblem(limitsProblem());
}

QString ConfigPageAdvanced::limitsProblem() const
{
    return _outputLimit < quint32(OUTPUT_AMPS_MINIMUM) ? OUTPUT_LIMIT_NOTE : QString();
}

void ConfigPageAdvanced::handleBtnLmitsCommit()
{
    _limitsGroup->Commit({C::OutCurrentToRegister4148(ConfigMenuGroup::Stepper(_limitsOutputAmps)),
                          C::MaxSwpInptCurrentToRegister4199(ConfigMenuGroup::Stepper(_limitsInputAmps)),
                          C::MaxMinLimits4155_4156(ConfigMenuGroup::Tenths(_tempMaxVolt) / 10.0,
                                                   ConfigMenuGroup::Tenths(_tempMinVolt) / 10.0)},
                         L::Store::After);
}

// Temperature compensation.

void ConfigPageAdvanced::addTempCompGroup()
{
    _tempCompGroup = AddGroup(TEMP_COMP_TITLE);
    _tempCompGroup->Needs({TEMP_COMP});
    _tempCompGroup->CommitButton()->setToolTip(LIMITS_TOOLTIP);
    _tempCompGroup->setEnabled(false);
    QWidget *body = _tempCompGroup->Body();
    QGridLayout *g = grid(_tempCompGroup);
    _tempCbCompEq = new QCheckBox(QStringLiteral("Compensate Equalize Voltage"), body);
    _tempCbCompEq->setFont(Font());
    _tempComp = TenthsStepper(body, COMPENSATION_MINIMUM, 0, tr("Temperature Compensation"), COMPENSATION_STEP);
    _tempTargetV = Caption(TARGET_BEFORE, body);
    _tempWindowText = Caption(QStringLiteral("Temperature Window (°C)"), body);
    _tempWindow = TenthsStepper(body, WINDOW_MINIMUM, WINDOW_MAXIMUM, tr("Temperature Window"));
    _tempWindowText->hide();
    _tempWindow->hide();
    g->addWidget(_tempCbCompEq, 0, 0, 1, 3);
    g->addWidget(_tempComp, 1, 0);
    g->addWidget(Caption(QStringLiteral("mv/°C/cell"), body), 1, 1);
    g->addWidget(_tempTargetV, 2, 0, 1, 3);
    g->addWidget(_tempWindowText, 3, 0);
    g->addWidget(_tempWindow, 3, 1);

    _tempCompGroup->OnLoad([this](const ConfigMenuReply &r) {
        const quint16 word = r.Word(TEMP_COMP);
        ConfigMenuGroup::Load(_tempComp, -C::TempCompValue4157(word));
        _tempCbCompEq->setChecked(C::TempCompFlag4157(word));
        // Only firmware that has the window reports it.
        _windowLoaded = r.Read(WINDOW);
        if (_windowLoaded)
            ConfigMenuGroup::Load(_tempWindow, r.Real(WINDOW));
        _tempWindowText->setVisible(_windowLoaded);
        _tempWindow->setVisible(_windowLoaded);
        return QString();
    });
    _tempCompGroup->OnCommit([this] { handleBtnTempCompCommit(); });
}

void ConfigPageAdvanced::handleBtnTempCompCommit()
{
    // Typed between two steps, it is shown and written at the nearer one.
    ConfigMenuGroup::Show(_tempComp, ConfigMenuGroup::Stepper(_tempComp));
    QList<WritePayload> writes{C::TempCompto4157(_tempComp->value(), _tempCbCompEq->isChecked())};
    // The window shown is the window written.
    if (_windowLoaded)
        writes.append(C::TempCompWindowTo4379(ConfigMenuGroup::Tenths(_tempWindow) / 10.0));
    _tempCompGroup->Commit(writes, L::Store::After);
}

// Battery status meter.

void ConfigPageAdvanced::addDruvelGroup()
{
    _druvelGroup = AddGroup(DRUVEL_TITLE);
    // Firmware without the meter lists placeholders for them: never loaded,
    // never written.
    _druvelGroup->Needs({CAPACITY, EFFICIENCY, AH_COMPENSATION});
    _druvelGroup->CommitButton()->setToolTip(LIMITS_TOOLTIP);
    _druvelGroup->setEnabled(false);
    QWidget *body = _druvelGroup->Body();
    QGridLayout *g = grid(_druvelGroup);
    _druvelEff = WholeStepper(body, EFFICIENCY_MINIMUM, EFFICIENCY_MAXIMUM, tr("Efficiency (%)"));
    _druvelCapacity = WholeStepper(body, CAPACITY_MINIMUM, CAPACITY_MAXIMUM, tr("Capacity (Ah)"));
    _druvelAhCompPercent = TenthsStepper(body, 0, AH_COMPENSATION_MAXIMUM, tr("Compensation (%/C)"));
    g->addWidget(Caption(QStringLiteral("Efficiency (%)"), body, true), 0, 0);
    g->addWidget(_druvelEff, 0, 1);
    g->addWidget(Caption(QStringLiteral("Capacity (Ah)"), body, true), 1, 0);
    g->addWidget(_druvelCapacity, 1, 1);
    g->addWidget(Caption(QStringLiteral("Compensation"), body, true), 2, 0);
    g->addWidget(_druvelAhCompPercent, 2, 1);
    g->addWidget(Caption(QStringLiteral("%/C"), body, true), 2, 2);

    _druvelGroup->OnLoad([this](const ConfigMenuReply &r) {
        ConfigMenuGroup::Load(_druvelCapacity, r.Word(CAPACITY));
        ConfigMenuGroup::Load(_druvelEff, r.Word(EFFICIENCY));
        ConfigMenuGroup::Load(_druvelAhCompPercent, r.Real(AH_COMPENSATION));
        return QString();
    });
    _druvelGroup->OnCommit([this] { handleBtnDruvelCommit(); });
}

void ConfigPageAdvanced::handleBtnDruvelCommit()
{
    _druvelGroup->Commit({C::druvelCapacityToReg4248(ConfigMenuGroup::Stepper(_druvelCapacity)),
                          C::druvelEffToReg4250(ConfigMenuGroup::Stepper(_druvelEff)),
                          C::druvelCompensateReg4380(ConfigMenuGroup::Tenths(_druvelAhCompPercent) / 10.0)},
                         L::Store::After);
}

// USB mode.

void ConfigPageAdvanced::addUsbModeGroup()
{
    _usbModeGroup = AddGroup(USB_MODE_TITLE);
    _usbModeGroup->Needs({USB_MODE});
    _usbModeGroup->CommitButton()->setToolTip(USB_MODE_TOOLTIP);
    _usbMode = new QComboBox(_usbModeGroup->Body());
    _usbMode->setFont(Font());
    for (const L::Option &o : L::_usbModeData)
        _usbMode->addItem(o.label, o.value);
    grid(_usbModeGroup)->addWidget(_usbMode, 0, 0);

    _usbModeGroup->OnLoad([this](const ConfigMenuReply &r) {
        const quint16 code = r.Word(USB_MODE);
        const int i = L::IndexOf(L::_usbModeData, code);
        // An unknown code leaves the choice as it was.
        if (i >= 0)
            _usbMode->setCurrentIndex(i);
        _unknownUsbMode = i >= 0 ? std::nullopt : std::optional<uint>(code);
        return usbModeProblem();
    });
    connect(_usbMode, &QComboBox::activated, this, [this] {
        _unknownUsbMode.reset();
        _usbModeGroup->SetProblem(usbModeProblem());
    });
    _usbModeGroup->OnCommit([this] { handleBtnUsbModeCommit(); });
}

QString ConfigPageAdvanced::usbModeProblem() const
{
    return _unknownUsbMode ? UNKNOWN_USB_MODE_NOTE.arg(*_unknownUsbMode) : QString();
}

void ConfigPageAdvanced::handleBtnUsbModeCommit()
{
    _usbModeGroup->Commit({C::usbModeToReg4146(_usbMode->currentData().toInt())}, L::Store::After);
}
