#include "controls/menus/StatusMenuText.h"

#include <QLocale>

#include "controls/RegisterNumbers.h"
#include "modules/TvdTypeConverter.h"
#include "modules/VantrelAux.h"
#include "modules/VantrelBatteryStage.h"
#include "modules/VantrelError.h"
#include "modules/VantrelMpptMode.h"
#include "modules/VantrelRegisterConversions.h"
#include "utils/NumberConversion.h"
#include "utils/RichText.h"
#include "utils/TemperatureConversion.h"
#include "utils/TvNumberFormatter.h"

using Conv = VantrelRegisterConversions;

namespace {

// Values every answer of a page carries, whatever the revision.
constexpr qsizetype OVERVIEW_BASE = 11;
constexpr qsizetype INFO_BASE = 12;

QVariant at(const QVariantList &values, qsizetype n)
{
    return n < values.size() ? values.at(n) : QVariant();
}

// A register value as the controller's unsigned word or double word.
quint32 code(const QVariant &value)
{
    if (value.typeId() == QMetaType::LongLong)
        return quint32(value.toLongLong());
    return NumberConversion::toUint32(value.toDouble());
}

QString hex(const QVariant &value)
{
    if (value.isNull())
        return StatusMenuText::MISSING_VALUE;
    return QString::number(code(value), 16);
}

QString modelHeading(quint32 unitId)
{
    return QStringLiteral("<b><u>") + StatusMenuText::ModelName(unitId) + QStringLiteral(" (rev ")
           + QString::number(StatusMenuText::PcbRevision(unitId)) + QStringLiteral(")</u></b><br/>");
}

// "<b>AUX 1: </b>" and the function, mode and state; the Overview shows the
// function in a smaller font.
QString auxLine(int output, const QString &function, const QString &mode, bool active, bool smallFunction)
{
    QString line = QStringLiteral("<b>AUX ") + QString::number(output) + QStringLiteral(": </b>");
    if (smallFunction)
        line += QStringLiteral(" <font size='8 * _ScalingText'>") + function + QStringLiteral("</font>");
    else
        line += function;
    return line + u'(' + mode + QStringLiteral(")(") + StatusMenuText::AuxStateText(active) + u')';
}

QString auxLines(quint32 aux, quint32 flags, bool smallFunctions)
{
    return QStringLiteral("<b><u>AUX</u></b><br/>")
           + auxLine(1, VantrelAux::GetAux1Function(aux), VantrelAux::GetAux1Mode(aux), VantrelAux::GetAux1Active(flags),
                     smallFunctions)
           + QStringLiteral("<br/>")
           + auxLine(2, VantrelAux::GetAux2Function(aux), VantrelAux::GetAux2Mode(aux), VantrelAux::GetAux2Active(flags),
                     smallFunctions);
}

QString temperature(const QVariant &celsius, const QString &unit)
{
    if (celsius.isNull())
        return StatusMenuText::MISSING_VALUE;
    return TemperatureConversion::convert(celsius.toDouble(), unit);
}

QString stageName(const QVariant &chargeStage)
{
    return VantrelBatteryStage::GetStage(Conv::ChargeState4120(code(chargeStage)));
}

} // namespace

QList<uint> StatusMenuText::OverviewRequest(quint32 firmwareRev)
{
    namespace R = RegisterNumbers;
    QList<uint> list{4101, 4120, 4132, 4133, 4134, R::MPPT_MODE, 4130, 4275, R::AUX_FUNCTIONS, R::BATTERY_NOMINAL_VOLTS,
                     16387};
    if (firmwareRev >= REV_DRUVEL)
        list << 4371 << 4369 << R::AUX_FUNCTIONS;
    if (firmwareRev >= REV_DRUVEL_SOC)
        list << 4373 << 4377;
    return list;
}

QList<uint> StatusMenuText::InfoRequest(quint32 firmwareRev)
{
    namespace R = RegisterNumbers;
    QList<uint> list{4101, 4104, 4106, 4109, 4111, 16387, 16389, R::AUX_FUNCTIONS, R::MODBUS_TCP_PORT, 4139, 4143, 4122};
    if (firmwareRev >= REV_DEBUG_WORDS)
        list << 4341 << 4343 << 4345 << 4347 << INFO_UNCACHED_REGISTER;
    return list;
}

QString StatusMenuText::ModelName(quint32 unitId)
{
    return TvdTypeConverter::firmwareTypeToString(Conv::UnitType4101(unitId));
}

quint32 StatusMenuText::PcbRevision(quint32 unitId)
{
    return Conv::PcbRev4101(unitId);
}

QString StatusMenuText::MpptModeName(quint32 mode)
{
    return VantrelMpptMode::GetMpptMode(mode).value_or(UNKNOWN_MPPT_MODE);
}

QString StatusMenuText::AuxStateText(bool active)
{
    return active ? QStringLiteral("<b>On</b>") : QStringLiteral("Off");
}

QString StatusMenuText::ChargeText(quint32 chargeStage, quint32 restingReason)
{
    const QString stage = VantrelBatteryStage::GetStage(Conv::ChargeState4120(chargeStage));
    if (stage == VantrelBatteryStage::BATT_STAGE_RESTING)
        return QStringLiteral("<b>RESTING</b> (") + VantrelBatteryStage::GetRestingReason(restingReason) + u')';
    return QStringLiteral("Charge Status: <b>") + stage + QStringLiteral("</b>");
}

QString StatusMenuText::Number(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return MISSING_VALUE;
    switch (value.typeId()) {
    case QMetaType::QString:
        return RichText::Escaped(value.toString());
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    default: {
        QString text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    }
}

QString StatusMenuText::TemperatureUnit(const std::optional<QString> &unitsMetric)
{
    return unitsMetric == QStringLiteral("M") ? QStringLiteral("C") : QStringLiteral("F");
}

QString StatusMenuText::DeviceIdText(quint32 deviceId)
{
    return QString::number(deviceId >> 16, 16).toUpper() + u' ' + QString::number(deviceId & 0xFFFFu, 16).toUpper();
}

std::optional<StatusMenuText::OverviewTexts> StatusMenuText::Overview(const QVariantList &values)
{
    if (values.size() < OVERVIEW_BASE)
        return std::nullopt;
    OverviewTexts texts;
    const quint32 flags = code(values[6]);
    const QString battery = (flags & INFO_SENSOR_INSTALLED) != 0
                                ? temperature(values[2], QStringLiteral("C")) + QStringLiteral("<br/>")
                                : SENSOR_NOT_INSTALLED;
    texts.firmwareRev = code(values[10]);

    texts.aux = auxLines(code(values[8]), flags, true);
    texts.temperature = QStringLiteral("<b><u>Temperature:</u></b><br/><b>FET: </b>")
                        + temperature(values[3], QStringLiteral("C")) + QStringLiteral("     <b>PCB: </b>")
                        + temperature(values[4], QStringLiteral("C")) + QStringLiteral("<br/><b>BAT: </b>") + battery;

    // The shunt accessory's display needs aux 2 on its function; a value the
    // answer lacks counts as 0.
    const quint32 aux2 = Conv::AuxSettings4165(code(at(values, 13))).aux2Func;
    if (texts.firmwareRev >= REV_DRUVEL && aux2 == AUX2_FUNCTION_DRUVEL)
        texts.display = texts.firmwareRev >= REV_DRUVEL_SOC ? OverviewDisplay::Shunt : OverviewDisplay::EarlyShunt;

    const quint32 mode = code(values[5]);
    const QString info = modelHeading(code(values[0])) + MpptModeName(mode)
                         + (VantrelMpptMode::GetModeActive(mode) ? QStringLiteral("(<b>On</b>)") : QStringLiteral("(Off)"))
                         + QStringLiteral("<br/>");
    const QString charge = ChargeText(code(values[1]), code(values[7]));
    const QString status = QStringLiteral("<b><u>Status</u></b><br/>") + charge + QStringLiteral(" <br/>");

    switch (texts.display) {
    case OverviewDisplay::Plain:
        texts.info = info;
        texts.battery = status;
        break;
    case OverviewDisplay::Shunt:
        texts.info = info + charge + QStringLiteral(" <br/>");
        texts.battery = QStringLiteral("<b><u>Druvel</u></b> <br/><b>System:</b> ") + Number(at(values, 11))
                        + QStringLiteral("A   <b>Net Ah:</b> ") + Number(at(values, 12))
                        + QStringLiteral("Ah <br/><b>Remaining Ah:</b> ") + Number(at(values, 15))
                        + QStringLiteral("Ah <br/><b>SOC:</b> ") + Number(at(values, 14)) + u'%';
        break;
    case OverviewDisplay::EarlyShunt:
        // These revisions have no state-of-charge register, so the battery
        // box has no charge line.
        texts.info = info + QStringLiteral("Druvel. System Amps: ") + Number(at(values, 11))
                     + QStringLiteral("<br/>Druvel. Energy: ") + Number(at(values, 12)) + QStringLiteral(" Ah");
        texts.battery = status;
        break;
    }
    return texts;
}

StatusMenuText::AlertsText StatusMenuText::Alerts(const VantrelError &alerts)
{
    static const struct
    {
        const QString &alertClass;
        QString heading;
    } groups[] = {
        {VantrelError::ALERT_CLASS_ERROR, QStringLiteral("<b><u>ERRORS</u></b><br/>")},
        {VantrelError::ALERT_CLASS_WARNING, QStringLiteral("<b><u>WARNINGS</u></b><br/>")},
        {VantrelError::ALERT_CLASS_INFO, QStringLiteral("<b><u>INFORMATIONAL</u></b><br/>")},
    };
    AlertsText text;
    for (const auto &group : groups) {
        const QList<const VantrelError::Entry *> set = alerts.Get(group.alertClass);
        if (set.isEmpty())
            continue;
        text.html += group.heading;
        for (const VantrelError::Entry *alert : set)
            text.html += QStringLiteral(" - ") + alert->tooltip + QStringLiteral("<br/>");
    }
    if (text.html.isEmpty()) {
        text.html = ALERTS_NONE;
        text.centred = true;
    }
    return text;
}

std::optional<StatusMenuText::InfoTexts> StatusMenuText::Info(const QVariantList &values, quint32 firmwareRev,
                                                             const QString &ipAddress)
{
    if (values.size() < INFO_BASE)
        return std::nullopt;
    InfoTexts texts;
    const quint32 unitId = code(values[0]);
    texts.identity = QStringLiteral("<b>") + ModelName(unitId) + QStringLiteral(" (rev ")
                     + QString::number(PcbRevision(unitId)) + QStringLiteral(")</b>    <br/><b>MAC: </b>")
                     + Number(values[2]) + QStringLiteral("<br/><b>Device ID: </b>") + DeviceIdText(code(values[4]))
                     + QStringLiteral("<br/><b>IP: </b>") + RichText::Escaped(ipAddress)
                     + QStringLiteral("<br/><b>Firmware:     </b><br/>- Vantrel Rev: ") + Number(values[5])
                     + QStringLiteral("<br/>- Network Rev: ") + Number(values[6]) + QStringLiteral("<br/>");

    texts.timers = QStringLiteral("<b>Absorb Time:</b>") + TvNumberFormatter::timeFormatter(values[9].toDouble())
                   + QStringLiteral("<br/><b>Equalize Time:</b>") + TvNumberFormatter::timeFormatter(values[10].toDouble())
                   + QStringLiteral("<br/><b>Last Voc</b>:") + Number(values[11]);
    if (firmwareRev >= REV_DEBUG_WORDS) {
        texts.timers += QStringLiteral("<br/><font size='9 * _ScalingText'>DB1: 0x") + hex(at(values, 12))
                        + QStringLiteral("    DB2: 0x") + hex(at(values, 13)) + QStringLiteral("<br/>DB3: 0x")
                        + hex(at(values, 14)) + QStringLiteral("    DB4: 0x") + hex(at(values, 15))
                        + QStringLiteral("<br/></font>");
    }
    return texts;
}

std::optional<StatusMenuText::VantrelTexts> StatusMenuText::Vantrel(const QVariantList &values, const QString &unit)
{
    if (values.size() < VANTREL_REQUEST.size())
        return std::nullopt;
    VantrelTexts texts;
    const quint32 mode = code(values[8]);
    texts.left = modelHeading(code(values[0])) + MpptModeName(mode) + u'('
                 + AuxStateText(VantrelMpptMode::GetModeActive(mode)) + QStringLiteral(")<br/>");
    texts.aux = auxLines(code(values[11]), code(values[5]), false) + QStringLiteral("<br/>");
    texts.right = QStringLiteral("<b><u>Temperature:</u></b><br/><b>FET: </b>") + temperature(values[6], unit)
                  + QStringLiteral("<br/><b>PCB: </b>") + temperature(values[7], unit) + QStringLiteral("<br/>");
    return texts;
}

std::optional<StatusMenuText::BatteryTexts> StatusMenuText::Battery(const QVariantList &values, const QString &unit)
{
    if (values.size() < BATTERY_REQUEST.size())
        return std::nullopt;
    BatteryTexts texts;
    texts.temperature = QStringLiteral("<b><u>Temperature</u></b><br/>")
                        + ((code(values[1]) & INFO_SENSOR_INSTALLED) != 0 ? temperature(values[2], unit)
                                                                         : SENSOR_NOT_INSTALLED);

    const QString stage = stageName(values[0]);
    if (stage == VantrelBatteryStage::BATT_STAGE_RESTING) {
        texts.stage = QStringLiteral("<b><font size='16 * _ScalingText'>") + stage
                      + QStringLiteral("</font></b><br/><b><font size='10 * _ScalingText'>")
                      + VantrelBatteryStage::GetRestingReason(code(values[5])) + QStringLiteral("</font></b>");
    } else {
        texts.stage = QStringLiteral("<b><font size='22 * _ScalingText'>") + stage + QStringLiteral("</font></b>");
    }

    if (stage == VantrelBatteryStage::BATT_STAGE_ABSORB)
        texts.timer = QStringLiteral("Absorb Timer: ") + Number(values[7]);
    else if (stage == VantrelBatteryStage::BATT_STAGE_FLOAT || stage == VantrelBatteryStage::BATT_STAGE_FLOAT_MPPT)
        texts.timer = QStringLiteral("Float Timer: ") + Number(values[7]);
    else
        texts.timer = stage;
    return texts;
}
