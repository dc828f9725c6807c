#include "ReplyParserExercise.h"

#include "FakeTransport.h"
#include "modbus/ModbusFrameAssembler.h"
#include "modbus/ModbusMessage.h"
#include "modbus/ModbusPort.h"

#include <array>

namespace {
volatile std::size_t sink;

void readEverything(const ModbusResponsePtr &r)
{
    if (!r)
        return;
    std::size_t n = std::size_t(r->getMbap().size() + r->getType().size() + r->getPayload().size());
    n += r->funcCode() + r->isException() + r->transactionId();
    if (auto read = dynamic_cast<const RspReadHoldingRegisters *>(r.get())) {
        std::array<quint16, 130> words{};
        n += read->words(words) + read->registerCount() + read->byteCount();
    }
    if (auto file = dynamic_cast<const RspDeviceFile *>(r.get()))
        n += file->device() + file->dataLength() + file->address();
    if (auto e = dynamic_cast<const RspException *>(r.get()))
        n += e->getExceptionCode() + std::size_t(e->getExceptionString().size());
    sink = n;
}
} // namespace

void exerciseReplyParser(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    readEverything(ModbusMessageFactory::getMessage(input));

    // Arrivals cut at lengths the input itself chooses.
    ModbusFrameAssembler assembler;
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype len = 1 + quint8(input[at]) % 64;
        assembler.append(input.mid(at, len));
        at += len;
        while (auto frame = assembler.takeFrame())
            readEverything(ModbusMessageFactory::getMessage(*frame));
    }

    // The input as the answer to a request: its id and function made to
    // match, so the port's checks of the answer run on it.
    if (size < 8)
        return;
    FakeTransport transport;
    ModbusPort port(&transport, 1000);
    QObject::connect(&port, &ModbusPort::rxEvent, &port, [](const ModbusResponsePtr &r) { readEverything(r); });
    transport.raiseConnected();
    const quint8 pick = data[size - 1];
    switch (pick % 4) {
    case 0:
        port.RequestHoldingRegisters(254, 4101, 1 + pick % 125);
        break;
    case 1:
        port.WriteHoldingRegisters(254, 4101, input.left(pick % 64));
        break;
    case 2:
        port.ReadInternal(4, pick, 0);
        break;
    default:
        port.RequestCachedRegisters();
        break;
    }
    QByteArray answer = input;
    const QByteArray &request = transport.written.constLast();
    answer[0] = request[0];
    answer[1] = request[1];
    answer[7] = char((quint8(answer[7]) & 0x80) | quint8(request[7]));
    transport.deliver(answer.left(answer.size() / 2));
    transport.deliver(answer.mid(answer.size() / 2));
}
