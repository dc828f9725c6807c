#pragma once

#include <QString>

#include <optional>
#include <span>

#include "simulator/engine/SimValues.h"

// The solar wizard's sizing of a PV array for the chosen controller model:
// the cold-temperature correction and over-voltage check, the current test
// and string count, combiner and string breakers, wire size and voltage
// drop, and the input and output breakers. Plain functions of their inputs,
// in double precision and in the order the panel works them, so that every
// figure shows as the panel shows it.
namespace SimSolar {

// ---- Module ratings and the controller model --------------------------------------

// Modules in series that the modules-per-string screen proposes for a model.
double defaultModulesInSeries(const Sim::Text &model);
// The model's voltage rating: 150, 200 or 250 ("VANTREL 250 QX" and any
// unknown text rate as the 250).
double voltageRating(const Sim::Text &model);
// What the notice of a string above the rating shows as the most the model
// takes with its battery: a fixed text per model.
QString kalvocMaximum(const Sim::Text &model);

// ---- Cold-temperature correction and over-voltage ----------------------------------

// The factor of the band that holds the lowest temperature, in whole degrees
// of `scale` ("C" or "F"); none outside the bands or for another scale.
std::optional<double> coldFactor(const Sim::Text &scale, double lowTemp);

// The string's cold open-circuit voltage: VOC times modules times factor,
// then cut to whole volts.
double correctedVolts(double moduleVolts, double modulesInSeries, double factor);

enum class VoltageCheck { Passes, AboveRating, OverVoltage };
// A string up to the rating, or up to the rating plus the bank voltage
// exactly, passes; between the two it passes with a notice; above is an
// over-voltage.
VoltageCheck checkVoltage(double maxVolts, double rating, double bankVolts);

// The most modules in series whose cold voltage stays within the rating.
double largestModulesInSeries(double rating, double moduleVolts, double factor);

// ---- Array current --------------------------------------------------------------------

// The current test of the array's voltage class: up to 125 V a current of
// 100 A passes, up to 300 V 90 A; above 300 V none.
bool currentPasses(double amps, double maxVolts);
// Strings times ISC times the code's factor 1.25, multiplied in that order.
double arrayCurrent(double strings, double isc);
// The largest string count from 1 up to `strings` whose current passes;
// 0 when not even one string passes (above 300 V).
int largestPassingStrings(double strings, double isc, double maxVolts);

// ---- Combiner and string breakers ---------------------------------------------------------

inline const QString CONSULT_FACTORY = QStringLiteral("CONSULT FACTORY");

// The string breaker for a module's series fuse rating in the array's
// voltage class; none where no row holds the rating (or above 300 V).
std::optional<QString> stringBreaker(double maxVolts, double fuseRate);
// The combiner for the string count in the voltage class, or "CONSULT
// FACTORY" when the class's largest takes fewer strings.
QString combiner(double maxVolts, double strings);
// The array current in whole amps, halves up.
double roundedArrayCurrent(double isc, double strings);

struct CombinerChoice
{
    QString breaker;  // "CONSULT FACTORY" where no breaker fits
    std::optional<QString> combiner; // none above 300 V
    QString text;     // the screen's lines
};
CombinerChoice chooseCombiner(double maxVolts, double strings, double fuseRate);

// ---- Wire ---------------------------------------------------------------------------------------

struct WireRow
{
    const char *label;  // as the size screens show it, blanks and all
    const char *plain;  // as the voltage-drop screen names it
    double ohms;        // per foot (AWG) or per metre (metric)
    double ampacity;
};
std::span<const WireRow> awgWires();
std::span<const WireRow> metricWires();
// The lightest row whose ampacity is above `amps`; none when no listed
// wire carries it.
std::optional<int> pickWire(std::span<const WireRow> table, double amps);

struct VoltageDrop
{
    double resistance; // of the run, out and back, ohms
    double mpv;        // a string's estimated maximum-power voltage
    double amps;
    double voltDrop;
    double percent;    // brought to two decimals
};
enum class Hundredths { Rounded, Cut };
VoltageDrop voltageDrop(double length, double ohms, double moduleVolts, double modulesInSeries, double strings,
                        double moduleWatts, Hundredths hundredths);

// ---- Input and output breakers ------------------------------------------------------------

QString breaker150(double amps);      // by the array current, up to 150 V
QString breaker150Down(double amps);  // by the wire's ampacity, up to 150 V
QString breaker300(double amps);      // by the array current, up to 300 V
QString breaker300Down(double amps);  // by the wire's ampacity, up to 300 V

struct InputBreaker
{
    QString ampSize;
    QString wireSize;
    QString text;
};
// `myAmps` is the rounded array current, `wireAmps` the chosen wire's
// ampacity. Where neither sizing rule holds (above 300 V, or above 150 V
// with more than 50 A) no standard breaker serves: "CONSULT FACTORY".
InputBreaker inputBreaker(double maxVolts, double myAmps, double wireAmps);

// The output breaker's part line by model; the "VANTREL 250 QX", rated as
// the 250 and charging with less current, takes the 250's breaker.
QString outputBreaker(const Sim::Text &model);
QString outputBreakerText(const Sim::Text &model, const QString &wireLabel);

// The breaker summary's three lines.
QString sizingSummary(double maxVolts, double zAmps, const QString &wireLabel);

} // namespace SimSolar
