#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

struct WindProfileParsed;

// A wind power curve: sixteen points of input amps and volts, whole numbers,
// as the controller keeps them in device file 4 (volts at address 0, amps at
// address 1, one byte a point) and as a profile file keeps them: three lines
// of title, the amps and the volts, joined by ",", each line ended the way
// this platform ends lines, UTF-8 without a byte-order mark.
//
// The bounds of point k leave each row room to rise by at least 1 from one
// point to the next: amps k to 83 + k, volts k to 234 + k.
class WindProfile
{
public:
    static constexpr int POINTS = 16;
    static constexpr uint DEVICE = 4;
    static constexpr uint VOLTS_ADDRESS = 0;
    static constexpr uint AMPS_ADDRESS = 1;
    static constexpr int AMPS_SPAN = 83;
    static constexpr int VOLTS_SPAN = 234;

    using Row = std::array<int, POINTS>;
    enum class Axis { Amps, Volts };

    QString title;
    Row amps{};
    Row volts{};

    static int Minimum(Axis, int point) { return point; }
    static int Maximum(Axis axis, int point) { return point + (axis == Axis::Amps ? AMPS_SPAN : VOLTS_SPAN); }

    // After point `changed` of a row took a new value: the points after it
    // that do not lie above their predecessor are pushed up, the points
    // before it that do not lie below their successor pushed down, one apart.
    static void KeepRising(Row &row, int changed);

    // Why the row does not fit its bounds or does not rise; none when it does.
    static std::optional<QString> RowProblem(Axis axis, const Row &row);

    static QByteArray LineEnding();

    // The profile file's bytes. A line break in the title becomes a space, so
    // the file keeps its three lines.
    QByteArray Text() const;

    // A profile file's bytes: a profile whose rows fit their bounds and
    // rise, or what is wrong with the file. Lines after the third are
    // ignored.
    static WindProfileParsed Parse(const QByteArray &bytes);

    // Where point k of a curve lies on a plot of `plot` pixels: amps across,
    // volts up, the last point in the top right corner; whole pixels.
    static QPoint PlotPoint(const WindProfile &curve, int point, QSize plot);
};

struct WindProfileParsed
{
    std::optional<WindProfile> profile;
    QString problem; // why there is none
};
