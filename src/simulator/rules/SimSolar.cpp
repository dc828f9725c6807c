#include "simulator/rules/SimSolar.h"

#include <array>
#include <cmath>

#include "simulator/rules/SimRounding.h"

namespace {

bool isModel(const Sim::Text &model, const char *name)
{
    return model == QLatin1String(name);
}

struct ColdBand
{
    double fromF, toF, fromC, toC, factor;
};

// Warmest first; both edges belong to the band.
constexpr std::array<ColdBand, 13> COLD_BANDS{{
    {68, 77, 20, 25, 1.02},
    {59, 67, 15, 19, 1.04},
    {50, 58, 10, 14, 1.06},
    {41, 49, 5, 9, 1.08},
    {32, 40, 0, 4, 1.10},
    {23, 31, -5, -1, 1.12},
    {14, 22, -10, -6, 1.14},
    {5, 13, -15, -11, 1.16},
    {-4, 4, -20, -16, 1.18},
    {-13, -5, -25, -21, 1.20},
    {-22, -14, -30, -26, 1.21},
    {-31, -23, -35, -31, 1.23},
    {-40, -32, -40, -36, 1.25},
}};

// A part by the first row whose range, both ends included, holds the value.
struct PartRow
{
    double from, to;
    const char *part;
};

std::optional<QString> partFor(std::span<const PartRow> rows, double value)
{
    for (const PartRow &row : rows) {
        if (value >= row.from && value <= row.to)
            return QLatin1String(row.part);
    }
    return std::nullopt;
}

constexpr std::array<PartRow, 6> STRING_BREAKERS_300{{
    {7, 9, "QBRK07-300"},
    {10, 11, "QBRK10-300"},
    {12, 14, "QBRK12-300"},
    {15, 19, "QBRK15-300"},
    {20, 29, "QBRK20-300"},
    {30, 49, "QBRK30-300"},
}};

constexpr std::array<PartRow, 17> INPUT_150{{
    {0, 0.99, "QBRKO1"},
    {1, 2, "QBRKO2"},
    {2.01, 3, "QBRKO3"},
    {3.01, 4, "QBRKO4"},
    {4.01, 5, "QBRKO5"},
    {5.01, 6, "QBRKO6"},
    {6.01, 7, "QBRKO7"},
    {7.01, 8, "QBRKO8"},
    {8.01, 9, "QBRKO9"},
    {9.01, 10, "QBRK10"},
    {10.01, 12, "QBRK12"},
    {12.01, 15, "QBRK15"},
    {15.01, 20, "QBRK20"},
    {20.01, 30, "QBRK30"},
    {30.01, 40, "QBRK40"},
    {40.01, 50, "QBRK50"},
    {50.01, 65, "QBRK63"},
}};

// The parts below 10 A end in the letter O and a digit. Up to 39.99 A these
// are also the string breakers of the 150 V class.
constexpr std::array<PartRow, 17> INPUT_150_DOWN{{
    {1, 1.99, "QBRKO1"},
    {2, 2.99, "QBRKO2"},
    {3, 3.99, "QBRKO3"},
    {4, 4.99, "QBRKO4"},
    {5, 5.99, "QBRKO5"},
    {6, 6.99, "QBRKO6"},
    {7, 7.99, "QBRKO7"},
    {8, 8.99, "QBRKO8"},
    {9, 9.99, "QBRKO9"},
    {10, 11.99, "QBRK10"},
    {12, 14.99, "QBRK12"},
    {15, 19.99, "QBRK15"},
    {20, 29.99, "QBRK20"},
    {30, 39.99, "QBRK30"},
    {40, 49.99, "QBRK40"},
    {50, 62.99, "QBRK40"},
    {63, 65, "QBRK63"},
}};

constexpr std::array<PartRow, 8> INPUT_300{{
    {0, 7, "QBRK07-300"},
    {7.01, 10, "QBRK10-300"},
    {10.01, 12, "QBRK12-300"},
    {12.01, 15, "QBRK15-300"},
    {15.01, 20, "QBRK20-300"},
    {20.01, 30, "QBRK30-300"},
    {30.01, 50, "QBRK50-300"},
    {50.01, 80, "QDCB80-300"},
}};

constexpr std::array<PartRow, 8> INPUT_300_DOWN{{
    {0, 9.99, "QBRK07-300"},
    {10, 11.99, "QBRK10-300"},
    {12, 14.99, "QBRK12-300"},
    {15, 19.99, "QBRK15-300"},
    {20, 29.99, "QBRK20-300"},
    {30, 49.99, "QBRK30-300"},
    {50, 89.99, "QBRK50-300"},
    {90, 100, "QBRK80-300"},
}};

// The 10 AWG row's resistance is that of a 5.26 mm² copper conductor, as
// the other rows are of theirs.
constexpr std::array<SimSolar::WireRow, 8> AWG{{
    {"10 AWG", "10 AWG", 0.00102, 35},
    {" 8   AWG", "8 AWG", 0.000641, 50},
    {" 6   AWG", "6 AWG", 0.000403, 65},
    {" 4   AWG", "4 AWG", 0.000253, 85},
    {" 2   AWG", "2 AWG", 0.000159, 115},
    {"1/0 AWG", "1/0 AWG", 0.0001, 150},
    {"2/0 AWG", "2/0 AWG", 0.000079, 175},
    {"4/0 AWG", "4/0 AWG", 0.00005, 230},
}};

constexpr std::array<SimSolar::WireRow, 10> METRIC{{
    {"4 MM", "4 MM", 0.004398, 32},
    {"6  MM SQ", "6  MM SQ", 0.002932, 36},
    {"10  MM SQ", "10  MM SQ", 0.001759, 54},
    {"16  MM SQ", "16  MM SQ", 0.001099, 74},
    {"25  MM SQ", "25  MM SQ", 0.000704, 98},
    {"35  MM SQ", "35  MM SQ", 0.000503, 120},
    {"50  MM SQ", "50  MM SQ", 0.000352, 148},
    {"70  MM SQ", "70  MM SQ", 0.000251, 179},
    {"95  MM SQ", "95  MM SQ", 0.000185, 212},
    {"120  MM SQ", "120  MM SQ", 0.000147, 241},
}};

constexpr double NEC_FACTOR = 1.25;
constexpr std::size_t STRING_BREAKER_ROWS_150 = 14;

} // namespace

namespace SimSolar {

double defaultModulesInSeries(const Sim::Text &model)
{
    if (isModel(model, "VANTREL 150"))
        return 2;
    if (isModel(model, "VANTREL 200"))
        return 3;
    return 4;
}

double voltageRating(const Sim::Text &model)
{
    if (isModel(model, "VANTREL 150"))
        return 150;
    if (isModel(model, "VANTREL 200"))
        return 200;
    return 250;
}

QString kalvocMaximum(const Sim::Text &model)
{
    if (isModel(model, "VANTREL 150"))
        return QStringLiteral("198");
    if (isModel(model, "VANTREL 200"))
        return QStringLiteral("248");
    return QStringLiteral("298");
}

std::optional<double> coldFactor(const Sim::Text &scale, double lowTemp)
{
    const bool fahrenheit = scale == QLatin1String("F");
    if (!fahrenheit && scale != QLatin1String("C"))
        return std::nullopt;
    for (const ColdBand &band : COLD_BANDS) {
        const double from = fahrenheit ? band.fromF : band.fromC;
        const double to = fahrenheit ? band.toF : band.toC;
        if (lowTemp <= to && lowTemp >= from)
            return band.factor;
    }
    return std::nullopt;
}

double correctedVolts(double moduleVolts, double modulesInSeries, double factor)
{
    return std::floor(moduleVolts * modulesInSeries * factor);
}

VoltageCheck checkVoltage(double maxVolts, double rating, double bankVolts)
{
    const double limit = rating + bankVolts;
    if (maxVolts > limit)
        return VoltageCheck::OverVoltage;
    if (maxVolts > rating && maxVolts < limit)
        return VoltageCheck::AboveRating;
    return VoltageCheck::Passes;
}

double largestModulesInSeries(double rating, double moduleVolts, double factor)
{
    return std::floor(rating / (moduleVolts * factor));
}

bool currentPasses(double amps, double maxVolts)
{
    return (amps <= 65 && maxVolts <= 150) || (amps <= 90 && maxVolts <= 300 && maxVolts > 125)
           || (amps <= 100 && maxVolts <= 125);
}

double arrayCurrent(double strings, double isc)
{
    return strings * isc * NEC_FACTOR;
}

int largestPassingStrings(double strings, double isc, double maxVolts)
{
    int largest = 0;
    for (int count = 1; count <= strings; ++count) {
        if (!currentPasses(arrayCurrent(count, isc), maxVolts))
            break;
        largest = count;
    }
    return largest;
}

std::optional<QString> stringBreaker(double maxVolts, double fuseRate)
{
    if (maxVolts <= 150)
        return partFor(std::span(INPUT_150_DOWN).first(STRING_BREAKER_ROWS_150), fuseRate);
    if (maxVolts <= 300)
        return partFor(STRING_BREAKERS_300, fuseRate);
    return std::nullopt;
}

QString combiner(double maxVolts, double strings)
{
    if (maxVolts <= 150) {
        if (strings <= 3)
            return QStringLiteral("QCMB3");
        if (strings <= 6)
            return QStringLiteral("QCMB6");
        if (strings <= 12)
            return QStringLiteral("QCMB12");
    } else if (maxVolts <= 300) {
        if (strings == 1)
            return QStringLiteral("QCMB3 OR QCMB6");
        if (strings <= 3)
            return QStringLiteral("QCMB6-250");
        if (strings <= 6)
            return QStringLiteral("QCMB12-250");
    }
    return CONSULT_FACTORY;
}

double roundedArrayCurrent(double isc, double strings)
{
    return SimRound::toDecimals(isc * strings * NEC_FACTOR, 0);
}

CombinerChoice chooseCombiner(double maxVolts, double strings, double fuseRate)
{
    if (!(maxVolts <= 300)) {
        return {CONSULT_FACTORY, std::nullopt,
                QStringLiteral("USE COMBINER \n \nCONSULT FACTORY\n \n ENTER")};
    }
    CombinerChoice choice;
    choice.breaker = stringBreaker(maxVolts, fuseRate).value_or(CONSULT_FACTORY);
    choice.combiner = combiner(maxVolts, strings);
    choice.text = QStringLiteral("USE COMBINER \n") + *choice.combiner + QStringLiteral("\n WITH ")
                  + Sim::numberText(strings) + QLatin1Char(' ') + choice.breaker + QStringLiteral("\n ENTER");
    return choice;
}

std::span<const WireRow> awgWires()
{
    return AWG;
}

std::span<const WireRow> metricWires()
{
    return METRIC;
}

std::optional<int> pickWire(std::span<const WireRow> table, double amps)
{
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].ampacity > amps)
            return int(row);
    }
    return std::nullopt;
}

VoltageDrop voltageDrop(double length, double ohms, double moduleVolts, double modulesInSeries, double strings,
                        double moduleWatts, Hundredths hundredths)
{
    VoltageDrop d{};
    d.resistance = length * 2 * ohms;
    d.mpv = moduleVolts * modulesInSeries * 0.76;
    d.amps = modulesInSeries * 0.9 * strings * moduleWatts / d.mpv;
    d.voltDrop = d.resistance * d.amps;
    const double percent = d.voltDrop / d.mpv * 100;
    d.percent = hundredths == Hundredths::Rounded ? SimRound::toHundredths(percent) : std::floor(percent * 100) / 100;
    return d;
}

QString breaker150(double amps)
{
    return partFor(INPUT_150, amps).value_or(CONSULT_FACTORY);
}

QString breaker150Down(double amps)
{
    return partFor(INPUT_150_DOWN, amps).value_or(CONSULT_FACTORY);
}

QString breaker300(double amps)
{
    return partFor(INPUT_300, amps).value_or(QStringLiteral("CONSULT FACTORY NON STANDARD BREAKER"));
}

QString breaker300Down(double amps)
{
    return partFor(INPUT_300_DOWN, amps).value_or(CONSULT_FACTORY);
}

InputBreaker inputBreaker(double maxVolts, double myAmps, double wireAmps)
{
    InputBreaker b;
    if (maxVolts <= 150) {
        b.ampSize = breaker150(myAmps);
        b.wireSize = breaker150Down(wireAmps);
        b.text = b.ampSize == b.wireSize ? b.wireSize
                                         : QStringLiteral("USE ") + b.ampSize + QStringLiteral("\n OR ") + b.wireSize
                                               + QStringLiteral("\n FOR VANTREL INPUT");
    } else if (myAmps <= 50 && maxVolts > 125 && maxVolts <= 300) {
        b.ampSize = breaker300(myAmps);
        b.wireSize = breaker300Down(wireAmps);
        b.text = b.ampSize == b.wireSize
                     ? b.wireSize
                     : QStringLiteral("USE ") + b.ampSize + QStringLiteral("\n BREAKER \n FOR VANTREL INPUT");
    } else {
        b.ampSize = b.wireSize = b.text = CONSULT_FACTORY;
    }
    return b;
}

QString outputBreaker(const Sim::Text &model)
{
    if (isModel(model, "VANTREL 150"))
        return QStringLiteral("QDCB80 OR QDCB90");
    if (isModel(model, "VANTREL 200"))
        return QStringLiteral("QDCB70");
    return QStringLiteral("QBRK63");
}

QString outputBreakerText(const Sim::Text &model, const QString &wireLabel)
{
    return model.value_or(QString()) + QStringLiteral(" \n OUTPUT BREAKER \n ") + outputBreaker(model)
           + QStringLiteral(" \n USE ") + wireLabel + QStringLiteral(" WIRE");
}

QString sizingSummary(double maxVolts, double zAmps, const QString &wireLabel)
{
    return QStringLiteral("SIZING BREAKER FOR \n") + Sim::numberText(maxVolts) + QStringLiteral(" VOLTS ")
           + Sim::numberText(zAmps) + QStringLiteral("AMPS \n USING ") + wireLabel + QStringLiteral(" WIRE");
}

} // namespace SimSolar
