#include "simulator/engine/SimValues.h"

#include <QLocale>

namespace Sim {

Whole toWhole(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    // Wrap modulo 2^32 like a 32-bit register, then read it as signed.
    const double wrapped = std::fmod(cut, 4294967296.0);
    const qint64 asInteger = static_cast<qint64>(wrapped);
    return static_cast<Whole>(static_cast<quint32>(asInteger & 0xFFFFFFFFLL));
}

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0"); // -0 too
    // Plain decimal digits whatever the magnitude: the panel has no exponents.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString addZero(double value, const QString &pad)
{
    QString text = numberText(value);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text + u'.' + pad;
    const qsizetype decimals = text.size() - point - 1;
    if (pad.size() == 2 && decimals == 1)
        text += u'0';
    else if (pad.size() == 3 && decimals < 3)
        text += QString(3 - decimals, u'0');
    return text;
}

} // namespace Sim
