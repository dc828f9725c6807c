#include "utils/NumberConversion.h"

#include <cmath>

namespace NumberConversion {

quint32 toUint32(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double two32 = 4294967296.0;
    double wrapped = std::fmod(std::trunc(value), two32);
    if (wrapped < 0)
        wrapped += two32;
    return quint32(wrapped);
}

std::optional<quint32> leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    quint32 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10u + quint32(text[i].unicode() - u'0'); // wraps modulo 2^32
    if (i == firstDigit)
        return std::nullopt;
    return negative ? quint32(0u - value) : value;
}

} // namespace NumberConversion
