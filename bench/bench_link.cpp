// One 100-register read as the link does it: build the request, take the
// reply off the wire, type it, check it answers the request and store its
// words in the register cache. Sockets are left out: the reply comes from
// memory, as a fresh buffer like a socket read gives.
//
//   bench_link                           timings
//   bench/run_callgrind.sh build         instructions per read (callgrind)

#include "controls/VantrelDataDictionary.h"
#include "modbus/ModbusCommIfc.h"
#include "modbus/ModbusFrameAssembler.h"
#include "modbus/ModbusMessage.h"
#include "modbus/ModbusPort.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>

namespace {
constexpr uint FIRST = 4101;
constexpr uint COUNT = 100;

QByteArray replyTemplate()
{
    QByteArray r = QByteArray::fromHex("0000 0000 00CB 01 03 C8");
    for (uint i = 0; i < COUNT; ++i) {
        r.append(char(i >> 8));
        r.append(char(i * 3));
    }
    return r;
}

// Answers every request with the template under the request's id.
class MemoryTransport : public ModbusCommIfc
{
public:
    MemoryTransport()
        : ModbusCommIfc(nullptr)
        , _template(replyTemplate())
    {
    }
    void connectNow() { emit connectedEvent(); }
    void write(const QByteArray &request) override
    {
        _id0 = request[0];
        _id1 = request[1];
    }
    void answer() { emit dataEvent(); }
    void read(QByteArray &buffer) override
    {
        buffer = QByteArray(_template.constData(), _template.size());
        char *d = buffer.data();
        d[0] = _id0;
        d[1] = _id1;
    }

private:
    QByteArray _template;
    char _id0 = 0, _id1 = 0;
};

void BM_ReadThroughPort(benchmark::State &state)
{
    MemoryTransport transport;
    ModbusPort port(&transport, ModbusCommIfc::DEFAULT_TIMEOUT_MS);
    VantrelDataDictionary cache;
    QObject::connect(&port, &ModbusPort::rxEvent, &port, [&cache](const ModbusResponsePtr &reply) {
        std::array<quint16, ModbusPort::MAX_READ_REGISTERS> words;
        const std::size_t n = static_cast<const RspReadHoldingRegisters &>(*reply).words(words);
        cache.WriteRawWords(FIRST, std::span<const quint16>(words.data(), n));
    });
    transport.connectNow();
    for (auto _ : state) {
        port.RequestHoldingRegisters(254, FIRST, COUNT);
        transport.answer();
    }
    if (port.busy())
        state.SkipWithError("a reply was not taken");
}

// The same without the port: the codec, the framing and the cache alone.
void BM_ReadCodec(benchmark::State &state)
{
    const QByteArray templ = replyTemplate();
    ModbusFrameAssembler frames;
    VantrelDataDictionary cache;
    std::array<quint16, ModbusPort::MAX_READ_REGISTERS> words;
    for (auto _ : state) {
        const ModbusCommand request = ModbusPort::BuildReadHoldingRegisters(FIRST, COUNT);
        QByteArray arrival(templ.constData(), templ.size());
        arrival.data()[0] = request.bytes()[0];
        arrival.data()[1] = request.bytes()[1];
        frames.append(arrival);
        const std::optional<QByteArray> frame = frames.takeFrame();
        const ModbusResponsePtr reply = ModbusMessageFactory::getResponse(*frame);
        const std::size_t n = static_cast<const RspReadHoldingRegisters &>(*reply).words(words);
        benchmark::DoNotOptimize(cache.WriteRawWords(FIRST, std::span<const quint16>(words.data(), n)));
    }
}
} // namespace

BENCHMARK(BM_ReadThroughPort);
BENCHMARK(BM_ReadCodec);
// Fixed counts for instruction counting: the difference of two runs divided
// by 10,000 is the cost of one read, without start-up.
BENCHMARK(BM_ReadThroughPort)->Iterations(1000);
BENCHMARK(BM_ReadThroughPort)->Iterations(11000);
BENCHMARK(BM_ReadCodec)->Iterations(1000);
BENCHMARK(BM_ReadCodec)->Iterations(11000);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the port's reply timer needs one
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
