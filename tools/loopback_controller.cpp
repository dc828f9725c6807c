// A stand-in controller for trying the application without hardware. It
// listens on 127.0.0.1, serves plausible values that change slowly and, with
// --announce, announces itself to an application on this machine.

#include "support/DemoController.h"
#include "support/LoopbackController.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrel_loopback_controller"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A Vantrel controller stand-in on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Modbus TCP port to listen on (default %1).").arg(DemoController::DEFAULT_PORT),
        QStringLiteral("N"), QString::number(DemoController::DEFAULT_PORT));
    const QCommandLineOption announceOption(
        QStringLiteral("announce"),
        QStringLiteral("Announce the port to 127.0.0.1:%1 every few seconds.").arg(DemoController::ANNOUNCE_PORT));
    parser.addOption(portOption);
    parser.addOption(announceOption);
    parser.process(app);

    bool ok = false;
    const uint requested = parser.value(portOption).toUInt(&ok);
    if (!ok || requested > 65535) {
        std::fprintf(stderr, "Invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    LoopbackController controller;
    if (!controller.listen(quint16(requested))) {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%u: %s\n", requested, qPrintable(controller.errorString()));
        return 1;
    }
    const quint16 port = controller.port();

    QElapsedTimer clock;
    clock.start();
    DemoController::load(controller, port, QDateTime::currentDateTime());
    QTimer drift;
    QObject::connect(&drift, &QTimer::timeout, &controller, [&] {
        DemoController::advance(controller, clock.elapsed() / 1000.0, QDateTime::currentDateTime());
    });
    drift.start(1000);

    QUdpSocket announcer;
    QTimer announce;
    if (parser.isSet(announceOption)) {
        const QByteArray datagram = DemoController::announcementDatagram(controller.address(), port);
        const auto send = [&announcer, datagram] {
            announcer.writeDatagram(datagram, QHostAddress::LocalHost, DemoController::ANNOUNCE_PORT);
        };
        QObject::connect(&announce, &QTimer::timeout, &announcer, send);
        announce.start(DemoController::ANNOUNCE_INTERVAL_MS);
        QTimer::singleShot(0, &announcer, send);
    }

    std::printf("Listening on %s:%u%s\n", qPrintable(controller.address().toString()), port,
                parser.isSet(announceOption) ? " (announcing)" : "");
    std::fflush(stdout);
    return app.exec();
}
