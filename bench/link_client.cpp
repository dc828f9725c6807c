// COUNT back-to-back requests on one Modbus TCP connection, as the
// application's link makes them: the socket transport and the port in a Qt
// event loop, one request outstanding, the next sent from the reply's
// handler. Reads of REGS registers have their words decoded; writes send
// REGS words. With --count 0 it only connects and closes, the baseline that
// bench/run_callgrind.sh subtracts to count one request of a whole process.
//
//   link_client --port P --mode read|write --count N [--regs R] [--register A]

#include "controls/TvdModbusDescriptor.h"
#include "modbus/ModbusCommIfc.h"
#include "modbus/ModbusMessage.h"
#include "modbus/ModbusPort.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
double nowSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double seconds(const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

struct Options
{
    int port = 15400;
    bool write = false;
    long count = 1000;
    int regs = 100;
    uint firstRegister = 4101;
    bool quiet = false;
};

bool parse(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--port") && more)
            o.port = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--mode") && more)
            o.write = !std::strcmp(argv[++i], "write");
        else if (!std::strcmp(argv[i], "--count") && more)
            o.count = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--regs") && more)
            o.regs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--register") && more)
            o.firstRegister = uint(std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--quiet"))
            o.quiet = true;
        else
            return false;
    }
    return o.port > 0 && o.port < 65536 && o.count >= 0 && o.count <= 10'000'000 && o.regs >= 1
        && o.regs <= (o.write ? 123 : ModbusPort::MAX_READ_REGISTERS);
}
} // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: link_client --port P --mode read|write --count N [--regs R] [--register A]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);

    auto descriptor = std::make_shared<TvdModbusDescriptorIp>(0, QStringLiteral("127.0.0.1"), QString(), QString(),
                                                              QString::number(o.port));
    std::unique_ptr<ModbusCommIfc> transport(ModbusCommIfcFactory::GetIfc(descriptor));
    ModbusPort port(transport.get(), transport->timeout());

    QByteArray data;
    for (int i = 0; i < o.regs; ++i) {
        data.append(char(0x10));
        data.append(char(i));
    }
    std::array<quint16, ModbusPort::MAX_READ_REGISTERS> words{};
    long done = 0;
    long errors = 0;
    double started = 0;
    int status = 0;

    const auto finish = [&](int code) {
        status = code;
        port.Detach();
        app.exit(code);
    };
    const auto next = [&] {
        if (done >= o.count) {
            finish(errors ? 1 : 0);
            return;
        }
        try {
            if (o.write)
                port.WriteHoldingRegisters(254, o.firstRegister, data);
            else
                port.RequestHoldingRegisters(254, o.firstRegister, uint(o.regs));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "request %ld: %s\n", done, e.what());
            finish(1);
        }
    };
    QObject::connect(&port, &ModbusPort::connectedEvent, &app, [&] {
        started = nowSeconds();
        next();
    });
    QObject::connect(&port, &ModbusPort::rxEvent, &app, [&](const ModbusResponsePtr &reply) {
        bool good = !reply->isException();
        if (good && !o.write)
            good = static_cast<const RspReadHoldingRegisters &>(*reply).words(words) == std::size_t(o.regs);
        if (!good && ++errors > 10) {
            std::fprintf(stderr, "request %ld: refused\n", done);
            finish(1);
            return;
        }
        ++done;
        next();
    });
    QObject::connect(&port, &ModbusPort::requestLost, &app, [&] {
        std::fprintf(stderr, "request %ld: no answer\n", done);
        finish(1);
    });
    QObject::connect(&port, &ModbusPort::ioErrorEvent, &app, [&](const QString &message) {
        std::fprintf(stderr, "connect 127.0.0.1:%d: %s\n", o.port, qPrintable(message));
        finish(1);
    });
    QObject::connect(&port, &ModbusPort::closedEvent, &app, [&] {
        std::fprintf(stderr, "the server closed the connection\n");
        finish(1);
    });
    // Bounded, whatever the server does.
    QTimer::singleShot(120'000, &app, [&] {
        std::fprintf(stderr, "stopped after 120 s\n");
        finish(1);
    });
    port.Attach();
    app.exec();

    const double wall = started > 0 ? nowSeconds() - started : 0.0;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double cpu = seconds(ru.ru_utime) + seconds(ru.ru_stime);
    if (!o.quiet)
        std::printf("mode=%s regs=%d done=%ld errors=%ld wall=%.4fs rate=%.0f/s cpu_per_req=%.2fus maxrss_kb=%ld\n",
                    o.write ? "write" : "read", o.regs, done, errors, wall, wall > 0 ? double(done) / wall : 0.0,
                    done ? cpu / double(done) * 1e6 : 0.0, ru.ru_maxrss);
    return status;
}
