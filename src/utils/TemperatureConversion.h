#pragma once

#include <QString>

// Celsius and Fahrenheit, as numbers and as texts with one decimal and the
// degree sign ("25.0°C", "77.0°F").
class TemperatureConversion
{
public:
    TemperatureConversion() = delete;

    static double CtoF(double celsius) { return 9.0 / 5.0 * celsius + 32.0; }
    static QString CtoFString(double celsius);
    static double FtoC(double fahrenheit) { return 5.0 / 9.0 * (fahrenheit - 32.0); }
    static QString FtoCString(double fahrenheit);
    // Fahrenheit for the unit "F", Celsius for every other unit.
    static QString convert(double celsius, const QString &unit);
};
