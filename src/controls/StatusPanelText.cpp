#include "controls/StatusPanelText.h"

#include <cmath>

#include "controls/StatusPanelStates.h"
#include "modules/VantrelBatteryStage.h"
#include "modules/VantrelRegisterConversions.h"
#include "utils/RichText.h"

QString StatusPanelText::IdText(quint32 deviceId)
{
    if (deviceId == 0)
        return QStringLiteral("Reading");
    QString hex = QString::number(deviceId, 16).toUpper();
    if (hex.size() > 4)
        hex.insert(hex.size() - 4, u' ');
    return hex;
}

StatusPanelText::RowLabel StatusPanelText::BuildRowLabel(const QString &name, quint32 deviceId,
                                                         const QString &address)
{
    RowLabel label;
    if (!name.isEmpty())
        label.html = QStringLiteral("<b>") + RichText::Escaped(name) + QStringLiteral("</b>");
    else if (deviceId != 0)
        label.html = IdText(deviceId);
    else
        label.html = QStringLiteral("<b>UNKNOWN</b>");

    if (!address.isEmpty()) {
        QString shown = address;
        if (shown.size() > MAX_ADDRESS_CHARS) {
            shown = shown.left(MAX_ADDRESS_CHARS) + QStringLiteral("...");
            label.tooltip = address;
        }
        label.html += QStringLiteral("<br/>\n<font size='10'>") + RichText::Escaped(shown) + QStringLiteral("</font>");
    }

    const QString first = !name.isEmpty() ? name : (deviceId != 0 ? IdText(deviceId) : QStringLiteral("UNKNOWN"));
    label.plain = address.isEmpty() ? first
                                    : first + u'\n'
                                          + (address.size() > MAX_ADDRESS_CHARS
                                                 ? address.left(MAX_ADDRESS_CHARS) + QStringLiteral("...")
                                                 : address);
    return label;
}

QString StatusPanelText::EnergyText(double kWh)
{
    return QStringLiteral("<b>Energy</b>: ") + QString::number(kWh, 'f', 2) + QStringLiteral(" kWh<br/>");
}

QString StatusPanelText::PowerStageText(double watts, const QString &stage)
{
    return QStringLiteral("<b>Power</b>: ") + QString::number(watts, 'f', 2) + QStringLiteral(" W<br/>")
           + QStringLiteral("<b>Stage:</b> ") + stage;
}

QString StatusPanelText::StageText(double chargeState)
{
    const quint32 code = std::isfinite(chargeState) && chargeState >= 0 ? quint32(chargeState) : 0xFFu;
    return VantrelBatteryStage::GetStage(VantrelRegisterConversions::ChargeState4120(code));
}

QString StatusPanelText::CountdownText(int seconds)
{
    if (seconds < 0)
        seconds = 0;
    const QString ss = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds >= 60)
        return QString::number(seconds / 60) + u':' + ss;
    return QStringLiteral("  ") + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

StatusPanelText::StateEffect StatusPanelText::EffectOf(const QString &state, const QString &text, bool delayed)
{
    using S = StatusPanelStates;
    StateEffect e;
    const auto textOr = [&](const QString &fallback) { return text.isEmpty() ? fallback : text; };
    if (state == S::STATE_MONITORING) {
        e = {S::STATUS_OKAY, false, QStringLiteral("Monitoring..."), ViewButton::Show, false};
    } else if (state == S::STATE_WAITING_FOR_VANTREL) {
        e = {S::STATUS_CONNECTING, false, QStringLiteral("Connecting"), ViewButton::Keep, delayed};
    } else if (state == S::STATE_SYNCHRONIZING) {
        e = {S::STATUS_CONNECTING, false, QStringLiteral("Synchronizing"), ViewButton::Keep, true};
    } else if (state == S::STATE_CONNECTING) {
        e = {S::STATUS_CONNECTING, false, textOr(QStringLiteral("Connecting")), ViewButton::Hide, true};
    } else if (state == S::STATE_BUSY) {
        e = {S::STATUS_BUSY, false, textOr(QStringLiteral("Connecting")), ViewButton::Hide, false};
    } else if (state == S::STATE_DISABLED) {
        e = {S::STATUS_DISABLED, false, QStringLiteral("Disabled"), ViewButton::Hide, false};
    } else {
        e = {S::STATUS_ERROR, text.isEmpty(), text, ViewButton::Hide, false};
    }
    return e;
}
