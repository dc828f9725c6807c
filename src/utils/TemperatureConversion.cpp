#include "utils/TemperatureConversion.h"

namespace {

QString oneDecimal(double value, char16_t unit)
{
    QString text = QString::number(value, 'f', 1);
    // A value that rounds to zero reads "0.0", not "-0.0".
    if (text == QLatin1String("-0.0"))
        text.remove(0, 1);
    return text + u'\u00B0' + unit;
}

} // namespace

QString TemperatureConversion::CtoFString(double celsius) { return oneDecimal(CtoF(celsius), u'F'); }

QString TemperatureConversion::FtoCString(double fahrenheit) { return oneDecimal(FtoC(fahrenheit), u'C'); }

QString TemperatureConversion::convert(double celsius, const QString &unit)
{
    return unit == u"F" ? CtoFString(celsius) : oneDecimal(celsius, u'C');
}
