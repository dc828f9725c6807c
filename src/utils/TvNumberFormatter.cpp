#include "utils/TvNumberFormatter.h"

#include <QLocale>

#include "utils/NumberConversion.h"

QString TvNumberFormatter::toFixWidthString(double number, int width)
{
    QString text = QString::number(number, 'f', QLocale::FloatingPointShortest);
    const qsizetype missing = width - text.size();
    if (missing > 0)
        text.insert(text.startsWith(u'-') ? 1 : 0, QString(missing, u'0'));
    return text;
}

QString TvNumberFormatter::timeFormatter(double seconds)
{
    const quint32 total = NumberConversion::toUint32(seconds);
    return toFixWidthString(total / 3600u, 2) + u':' + toFixWidthString((total / 60u) % 60u, 2) + u':'
           + toFixWidthString(total % 60u, 2);
}
