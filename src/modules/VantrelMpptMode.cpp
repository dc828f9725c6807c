#include "modules/VantrelMpptMode.h"

const QMap<quint32, QString> &VantrelMpptMode::MpptMode()
{
    static const QMap<quint32, QString> modes{
        {0, QStringLiteral("U-Set Voc%")},  {2, QStringLiteral("Dynamic Solar Tracking")},
        {4, QStringLiteral("Wind Track Mode")}, {8, QStringLiteral("Legacy P&O")},
        {10, QStringLiteral("Solar")},      {12, QStringLiteral("Micro Hydro")},
    };
    return modes;
}

std::optional<QString> VantrelMpptMode::GetMpptMode(quint32 value)
{
    const auto it = MpptMode().constFind(GetMpptModeRaw(value));
    if (it == MpptMode().constEnd())
        return std::nullopt;
    return *it;
}
