#include "simulator/SimValues.h"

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
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e21 || magnitude < 1e-6) {
        // Exponent form: "1e+21", "1.5e-7".
        QString text = QString::number(value, 'e', QLocale::FloatingPointShortest);
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const QChar sign = exponent.front();
        exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.front() == QLatin1Char('0'))
            exponent.remove(0, 1);
        return mantissa + QLatin1Char('e') + sign + exponent;
    }
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace Sim
