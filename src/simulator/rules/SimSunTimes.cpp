#include "simulator/rules/SimSunTimes.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

#include "simulator/engine/SimValues.h"

namespace SimSunTimes {

namespace {

constexpr double PI = std::numbers::pi;
// The sun's centre at 90.844 degrees from the zenith: refraction and its
// half width.
constexpr double ZENITH = 1.58553;

QString twoDigits(long long value)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    return (value < 0 ? QStringLiteral("-") : QString()) + (digits.size() < 2 ? QStringLiteral("0") : QString()) + digits;
}

} // namespace

Day compute(const QDate &date, double lat, double long_)
{
    const double month = date.month();
    const double dayOfMonth = date.day();
    const double year = date.year();
    Day d;
    d.n1 = std::floor(275 * month / 9);
    d.n2 = std::floor((month + 9) / 12);
    d.n3 = 1 + std::floor((year - 4 * std::floor(year / 4) + 2) / 3);
    d.n = d.n1 - d.n2 * d.n3 + dayOfMonth - 30;
    d.Y = 2 * PI / 365 * (d.n - 1);
    const double y = d.Y;
    d.eqTime = 229.18
               * (0.000075 + 0.001868 * std::cos(y) - 0.032077 * std::sin(y) - 0.01461 * std::cos(2 * y)
                  - 0.040849 * std::sin(2 * y));
    d.decl = 0.006919 - 0.399912 * std::cos(y) + 0.070257 * std::sin(y) - 0.006758 * std::cos(2 * y)
             + 0.000907 * std::sin(2 * y) - 0.002697 * std::cos(3 * y) + 0.00148 * std::sin(3 * y);
    d.zOffset = -d.eqTime + 4 * (long_ - 15 * std::floor((long_ + 7.5) / 15));
    const double phi = lat * PI / 180;
    const double x = std::cos(ZENITH) / (std::cos(phi) * std::cos(d.decl)) - std::tan(phi) * std::tan(d.decl);
    // Polar day and night: no arc cosine, and neither time.
    d.haRadians = std::abs(x) <= 1 ? std::acos(x) : std::nan("");
    d.ha = d.haRadians * 180 / PI / 15;
    d.solarNoon = 12 + d.zOffset / 60;
    d.sunRise = d.solarNoon - d.ha;
    d.sunSet = d.solarNoon + d.ha;
    return d;
}

QString convertToTime(const QString &hours)
{
    static const QRegularExpression NUMBER(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch m = NUMBER.match(hours);
    if (!m.hasMatch())
        return QStringLiteral("NaN:Na");
    // The whole hours; so many digits that they hold no hour of a day are
    // no time either.
    bool ok = false;
    const long long whole = m.captured(2).toLongLong(&ok);
    if (!ok)
        return QStringLiteral("NaN:Na");
    // The written fraction times 60, digit by digit from the last, so that
    // no binary rounding moves a minute: the carry out is the whole minutes.
    int carry = 0;
    const QString fraction = m.captured(3);
    for (qsizetype i = fraction.size() - 1; i >= 0; --i)
        carry = (fraction.at(i).digitValue() * 60 + carry) / 10;
    const bool negative = !m.captured(1).isEmpty() && whole != 0;
    return twoDigits(negative ? -whole : whole) + u':' + twoDigits(carry);
}

QString clockText(double hours)
{
    double inDay = std::fmod(hours, 24.0);
    if (inDay < 0)
        inDay += 24;
    if (inDay >= 24)
        inDay -= 24;
    return convertToTime(Sim::numberText(inDay));
}

} // namespace SimSunTimes
