// The controllers of the poll scale run, in a process of their own so that
// only the poll engine is measured: N loopback test controllers with the
// demonstration values on 127.0.0.1 ports BASE .. BASE+N-1. Stops by itself.
// With --live the values drift once a second, as a working controller's do.
//
//   poll_scale_server --port BASE --controllers N --seconds S [--live]

#include "support/DemoController.h"
#include "support/LoopbackController.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("First port."), QStringLiteral("BASE"),
                                        QStringLiteral("15400"));
    const QCommandLineOption countOption(QStringLiteral("controllers"), QStringLiteral("Number of controllers."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Run time."), QStringLiteral("S"),
                                           QStringLiteral("60"));
    const QCommandLineOption liveOption(QStringLiteral("live"), QStringLiteral("Values drift once a second."));
    parser.addOptions({portOption, countOption, secondsOption, liveOption});
    parser.addHelpOption();
    parser.process(app);

    const int base = parser.value(portOption).toInt();
    const int count = parser.value(countOption).toInt();
    const int seconds = parser.value(secondsOption).toInt();
    if (base < 1024 || count < 1 || count > 1000 || base + count > 65535 || seconds < 1 || seconds > 900) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }

    std::vector<std::unique_ptr<LoopbackController>> controllers;
    for (int i = 0; i < count; ++i) {
        auto c = std::make_unique<LoopbackController>();
        if (!c->listen(quint16(base + i))) {
            std::fprintf(stderr, "port %d: %s\n", base + i, qPrintable(c->errorString()));
            return 1;
        }
        DemoController::load(*c, quint16(base + i), QDateTime::currentDateTime());
        controllers.push_back(std::move(c));
    }
    // The request logs are not needed here; keep them short.
    QTimer trim;
    QObject::connect(&trim, &QTimer::timeout, [&] {
        for (auto &c : controllers)
            c->clearRequests();
    });
    trim.start(5000);
    QTimer drift;
    const QDateTime loaded = QDateTime::currentDateTime();
    QObject::connect(&drift, &QTimer::timeout, [&] {
        const QDateTime now = QDateTime::currentDateTime();
        for (auto &c : controllers)
            DemoController::advance(*c, double(loaded.msecsTo(now)) / 1000.0, now);
    });
    if (parser.isSet(liveOption))
        drift.start(1000);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    std::printf("serving %d controllers from port %d\n", count, base);
    std::fflush(stdout);
    return app.exec();
}
