#pragma once

// The command line the scale runs share: first port, number of devices,
// measured window.

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace ScaleRun {

struct Arguments
{
    int base = 0;          // the first controller's port
    int count = 0;         // devices
    int windowSeconds = 0; // measured once every first sweep is done
};

// --port BASE --devices N --seconds S, and whatever else `parser` was given;
// nothing (after saying why) when they are out of range.
inline std::optional<Arguments> Parse(QCommandLineParser &parser, const QCoreApplication &app)
{
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("First port."), QStringLiteral("BASE"),
                                        QStringLiteral("15400"));
    const QCommandLineOption countOption(QStringLiteral("devices"), QStringLiteral("Number of devices."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Measured window."),
                                           QStringLiteral("S"), QStringLiteral("20"));
    parser.addOptions({portOption, countOption, secondsOption});
    parser.addHelpOption();
    parser.process(app);
    const Arguments a{parser.value(portOption).toInt(), parser.value(countOption).toInt(),
                      parser.value(secondsOption).toInt()};
    if (a.base < 1024 || a.count < 1 || a.count > 1000 || a.base + a.count > 65535 || a.windowSeconds < 1
        || a.windowSeconds > 600) {
        std::fprintf(stderr, "bad arguments\n");
        return std::nullopt;
    }
    return a;
}

} // namespace ScaleRun
