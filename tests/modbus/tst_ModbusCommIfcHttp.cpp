#include <QtTest>

#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include "modbus/ModbusCommIfcHttp.h"
#include "modbus/ModbusError.h"
#include "modbus/ModbusHttpMsg.h"
#include "modbus/ModbusPort.h"
#include "utils/Amf3.h"

#include <functional>
#include <map>

namespace {
constexpr int SEND_DELAY_MS = 20;

// A stand-in relay: a minimal HTTP/1.1 server on 127.0.0.1. It takes each
// request whole (by its Content-Length), decodes the "cmd" field of a POST
// and answers with the status and body that `answer` gives, closing the
// connection after every answer.
class RelayServer
{
public:
    struct Post
    {
        QByteArray head; // request line and headers, as they came
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
        qsizetype denseElements = -1; // of the decoded array; -1 when it did not decode
        std::map<QString, QByteArray> members;
        // The frame sent for a device.
        QByteArray frame(quint32 id) const
        {
            const auto it = members.find(QString::number(id));
            return it == members.end() ? QByteArray() : it->second;
        }
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };

    std::function<Reply(const Post &)> answer = [](const Post &) { return Reply{200, emptyAnswer()}; };
    QList<Post> posts;

    RelayServer() { QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] { accept(); }); }
    bool listen() { return _server.listen(QHostAddress::LocalHost); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/relay").arg(_server.serverPort())); }
    void close() { _server.close(); }

    static QByteArray emptyAnswer() { return Amf3::encode(Amf3::makeArray()).toBase64(); }

private:
    void accept()
    {
        while (QTcpSocket *socket = _server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Post post;
                post.head = buffer->left(end);
                qsizetype length = 0;
                const QList<QByteArray> lines = post.head.split('\n');
                const QList<QByteArray> requestLine = lines[0].trimmed().split(' ');
                post.method = requestLine.value(0);
                post.path = requestLine.value(1);
                for (const QByteArray &line : lines.mid(1)) {
                    const qsizetype colon = line.indexOf(':');
                    const QByteArray name = line.left(colon).trimmed().toLower();
                    const QByteArray value = line.mid(colon + 1).trimmed();
                    if (name == "content-length")
                        length = value.toLongLong();
                    else if (name == "content-type")
                        post.contentType = value;
                }
                if (buffer->size() < end + 4 + length)
                    return;
                post.body = buffer->mid(end + 4, length);
                buffer->clear();
                decode(post);
                posts.append(post);
                const Reply reply = answer(post);
                socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n"
                              "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static void decode(Post &post)
    {
        for (const QByteArray &field : post.body.split('&')) {
            if (!field.startsWith("cmd="))
                continue;
            const QByteArray base64 = QByteArray::fromPercentEncoding(field.mid(4));
            const auto bytes = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (!bytes)
                return;
            const Amf3::DecodeResult r = Amf3::decode(*bytes);
            const Amf3::ArrayPtr array = r.value ? r.value->toArray() : nullptr;
            if (!array || r.consumed != (*bytes).size())
                return;
            post.denseElements = array->dense.size();
            for (const auto &[name, value] : array->associative)
                post.members[name] = value.toByteArray();
        }
    }

    QTcpServer _server;
};

// The relay's answer: byte-array entries under the given names.
QByteArray answerOf(const QList<QPair<QString, Amf3::Value>> &entries)
{
    Amf3::ArrayPtr array = Amf3::makeArray();
    for (const auto &[name, value] : entries)
        array->associative.append({name, value});
    return Amf3::encode(array).toBase64();
}

QByteArray status(quint8 code, const QByteArray &rest = {}) { return QByteArray(1, char(code)) + rest; }

// A controller's answer to a read of two registers.
QByteArray readAnswer(const QByteArray &request)
{
    return request.left(2) + QByteArray::fromHex("0000 0007 01 03 04 0102 0304");
}

// One relay device: its transport, made by the factory, and a port on it.
struct Device
{
    std::unique_ptr<ModbusCommIfc> transport;
    std::unique_ptr<ModbusPort> port;
    std::unique_ptr<QSignalSpy> rx, lost, errors, connects;

    Device(const QString &url, double id, int portTimeoutMs = 1000, const QString &user = {},
           const QString &secret = {})
    {
        transport.reset(ModbusCommIfcFactory::GetIfc(std::make_shared<TvdModbusDescriptorHttp>(url, id, user, secret)));
        port = std::make_unique<ModbusPort>(transport.get(), portTimeoutMs);
        rx = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::rxEvent);
        lost = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::requestLost);
        errors = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::ioErrorEvent);
        connects = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::connectedEvent);
        port->Attach();
        if (relay())
            relay()->setSendDelay(SEND_DELAY_MS);
    }

    ModbusCommIfcHttp *http() const { return static_cast<ModbusCommIfcHttp *>(transport.get()); }
    ModbusHttpRelay *relay() const { return http()->relay(); }
    bool connected() { return QTest::qWaitFor([&] { return port->connected(); }, 2000); }
    // Sends a read; the frame that went out.
    QByteArray read()
    {
        if (!port->RequestHoldingRegisters(254, 4101, 2))
            return {};
        return relay()->pending().value(http()->deviceId());
    }
    ModbusResponsePtr lastReply() const { return rx->constLast().at(0).value<ModbusResponsePtr>(); }
};
} // namespace

class TestModbusCommIfcHttp : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesRelayTransport();
    void entryTypes_data();
    void entryTypes();
    void batchesDevicesInOnePost();
    void answerEntries_data();
    void answerEntries();
    void refusedPostIsIgnored();
    void failedHandshakeIsASecurityError();
    void unreachableRelayIsAnIoErrorOfEveryDevice();
    void eachRelayAddressHasItsOwnBatch();
    void unusableDescriptors_data();
    void unusableDescriptors();
    void accountIsKeptAndNotSent();
};

void TestModbusCommIfcHttp::factoryMakesRelayTransport()
{
    QObject owner;
    auto descriptor = std::make_shared<TvdModbusDescriptorHttp>("http://127.0.0.1:9/relay", 7);
    QCOMPARE(descriptor->commType, QString("HttpInterface"));
    ModbusCommIfc *t = ModbusCommIfcFactory::GetIfc(descriptor, &owner);
    QVERIFY(qobject_cast<ModbusCommIfcHttp *>(t));
    QCOMPARE(t->parent(), &owner);
    QCOMPARE(t->timeout(), 60000);
    QCOMPARE(t->descriptor(), TvdModbusDescriptorPtr(descriptor));

    QSignalSpy connects(t, &ModbusCommIfc::connectedEvent);
    t->open();
    QVERIFY(connects.wait(10000));
    t->close();
    QTest::qWait(10);
    QCOMPARE(connects.size(), 1); // never a close

    auto ip = std::make_shared<TvdModbusDescriptorIp>(7, "127.0.0.1");
    ip->commType = "HttpInterface";
    QVERIFY_THROWS_EXCEPTION(ModbusError, ModbusCommIfcFactory::GetIfc(ip, &owner));
}

void TestModbusCommIfcHttp::entryTypes_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("type");
    QTest::newRow("data") << status(253, "\x01\x02") << "data";
    QTest::newRow("data without frame") << status(253) << "data";
    QTest::newRow("pending") << status(254) << "pending";
    QTest::newRow("error") << status(255) << "error";
    QTest::newRow("status 200") << status(200, "\x01") << "error";
    QTest::newRow("status 0") << status(0) << "error";
    QTest::newRow("empty") << QByteArray() << "error";
}

void TestModbusCommIfcHttp::entryTypes()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, type);
    const std::unique_ptr<ModbusHttpMsg> m = ModbusHttpMsgFactory(entry);
    if (type == "data") {
        const auto *data = dynamic_cast<const ModbusHttpMsgData *>(m.get());
        QVERIFY(data);
        QCOMPARE(data->getData(), entry.mid(1));
    } else if (type == "pending") {
        QVERIFY(dynamic_cast<const ModbusHttpMsgPending *>(m.get()));
    } else {
        QVERIFY(dynamic_cast<const ModbusHttpMsgError *>(m.get()));
    }
}

void TestModbusCommIfcHttp::batchesDevicesInOnePost()
{
    RelayServer server;
    QVERIFY(server.listen());
    const QString url = server.url().toString();
    Device d7(url, 7), d9(url, 9), big(url, 4000000000.0);
    QVERIFY(d7.connected() && d9.connected() && big.connected());
    QCOMPARE(d7.relay(), d9.relay());

    const QByteArray first = d7.read();
    QVERIFY(!first.isEmpty());
    const QByteArray frame9 = d9.read();
    const QByteArray frameBig = big.read();
    // A second frame for device 7 before the batch goes replaces the first.
    const QByteArray second = first.left(2) + QByteArray::fromHex("0000 0006 01 03 1004 0001");
    d7.http()->write(second);

    QTRY_COMPARE(server.posts.size(), 1);
    QTest::qWait(3 * SEND_DELAY_MS);
    QCOMPARE(server.posts.size(), 1);
    const RelayServer::Post &post = server.posts[0];
    QCOMPARE(post.method, QByteArray("POST"));
    QCOMPARE(post.path, QByteArray("/relay"));
    QCOMPARE(post.contentType, QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(post.denseElements, 0);
    QCOMPARE(post.members.size(), std::size_t(3));
    QCOMPARE(post.frame(7), second);
    QCOMPARE(post.frame(9), frame9);
    QCOMPARE(post.frame(4000000000u), frameBig);
    QVERIFY(d7.relay()->pending().isEmpty());
}

void TestModbusCommIfcHttp::answerEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("message");
    QTest::newRow("data") << "data" << true << "";
    QTest::newRow("data among others") << "data among others" << true << "";
    QTest::newRow("dense answer") << "dense" << true << "";
    QTest::newRow("pending") << "pending" << false << "";
    QTest::newRow("error") << "error" << false << "";
    QTest::newRow("status 200") << "status 200" << false << "";
    QTest::newRow("empty entry") << "empty entry" << false << "";
    QTest::newRow("entry not bytes") << "entry not bytes" << false << "";
    QTest::newRow("only another device") << "other device" << false << "";
    QTest::newRow("empty body") << "empty body" << false << "No data returned from server";
    QTest::newRow("blank body") << "blank body" << false << "No data returned from server";
    QTest::newRow("not Base64") << "not base64" << false << "The relay's answer could not be read";
    QTest::newRow("not an array") << "not an array" << false << "The relay's answer could not be read";
}

void TestModbusCommIfcHttp::answerEntries()
{
    QFETCH(QString, kind);
    QFETCH(bool, answered);
    QFETCH(QString, message);
    RelayServer server;
    QVERIFY(server.listen());
    server.answer = [&](const RelayServer::Post &post) -> RelayServer::Reply {
        const QByteArray reply = readAnswer(post.frame(7));
        if (kind == "data")
            return {200, answerOf({{"7", status(253, reply)}})};
        if (kind == "data among others")
            return {200, answerOf({{"12", status(253, reply)}, {"x", status(253, reply)}, {"7", status(253, reply)}})};
        if (kind == "dense") {
            Amf3::ArrayPtr array = Amf3::makeArray();
            array->dense = {Amf3::Null{}, Amf3::Undefined{}, Amf3::Null{}, Amf3::Null{},
                            Amf3::Null{}, Amf3::Null{}, Amf3::Null{}, status(253, reply)};
            return {200, Amf3::encode(array).toBase64()};
        }
        if (kind == "pending")
            return {200, answerOf({{"7", status(254)}})};
        if (kind == "error")
            return {200, answerOf({{"7", status(255, reply)}})};
        if (kind == "status 200")
            return {200, answerOf({{"7", status(200, reply)}})};
        if (kind == "empty entry")
            return {200, answerOf({{"7", QByteArray()}})};
        if (kind == "entry not bytes")
            return {200, answerOf({{"7", QString::fromLatin1(status(253, reply).toHex())}})};
        if (kind == "other device")
            return {200, answerOf({{"8", status(253, reply)}})};
        if (kind == "empty body")
            return {200, {}};
        if (kind == "blank body")
            return {200, "\r\n"};
        if (kind == "not base64")
            return {200, "not*base64!"};
        return {200, Amf3::encode(Amf3::Value("7")).toBase64()};
    };
    Device d7(server.url().toString(), 7, 200);
    QVERIFY(d7.connected());
    QSignalSpy messages(d7.relay(), &ModbusHttpRelay::messageRaised);
    const QByteArray request = d7.read();

    QVERIFY(QTest::qWaitFor([&] { return !d7.rx->isEmpty() || !d7.lost->isEmpty(); }, 3000));
    QCOMPARE(server.posts.size(), 1);
    QCOMPARE(d7.rx->size(), answered ? 1 : 0);
    if (answered) {
        QCOMPARE(d7.lastReply()->frame(), readAnswer(request));
        QCOMPARE(d7.lastReply()->getPayload(), (QList<int>{0x0102, 0x0304}));
    }
    QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(messages.constFirst().at(0).toString(), message);
    QCOMPARE(d7.errors->size(), 0);
    QVERIFY(d7.port->connected());
}

void TestModbusCommIfcHttp::refusedPostIsIgnored()
{
    RelayServer server;
    QVERIFY(server.listen());
    server.answer = [](const RelayServer::Post &post) -> RelayServer::Reply {
        return {500, answerOf({{"7", status(253, readAnswer(post.frame(7)))}})};
    };
    Device d7(server.url().toString(), 7, 200);
    QVERIFY(d7.connected());
    QSignalSpy messages(d7.relay(), &ModbusHttpRelay::messageRaised);
    d7.read();
    QVERIFY(d7.lost->wait(3000)); // the port's time-out frees it
    QCOMPARE(server.posts.size(), 1);
    QCOMPARE(d7.rx->size(), 0);
    QCOMPARE(d7.errors->size(), 0);
    QCOMPARE(messages.size(), 0);
    QVERIFY(d7.port->connected());
}

// An https relay that does not speak TLS: the client refuses it.
void TestModbusCommIfcHttp::failedHandshakeIsASecurityError()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    connect(&plain, &QTcpServer::newConnection, &plain, [&] {
        QTcpSocket *socket = plain.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
    Device d7(QStringLiteral("https://127.0.0.1:%1/relay").arg(plain.serverPort()), 7, 200);
    QVERIFY(d7.connected());
    QSignalSpy messages(d7.relay(), &ModbusHttpRelay::messageRaised);
    d7.read();
    QVERIFY(messages.wait(3000));
    QCOMPARE(messages.constFirst().at(0).toString(), QString("security"));
    QCOMPARE(d7.rx->size(), 0);
}

void TestModbusCommIfcHttp::unreachableRelayIsAnIoErrorOfEveryDevice()
{
    RelayServer server, other;
    QVERIFY(server.listen() && other.listen());
    const QString url = server.url().toString();
    server.close(); // nobody listens there any more
    Device d7(url, 7), d9(url, 9), elsewhere(other.url().toString(), 7);
    QVERIFY(d7.connected() && d9.connected() && elsewhere.connected());

    d7.read();
    QVERIFY(d7.errors->wait(3000));
    QCOMPARE(d9.errors->size(), 1);
    QVERIFY(!d7.port->connected());
    QVERIFY(!d9.port->connected()); // it had sent nothing, and shares the relay
    QCOMPARE(elsewhere.errors->size(), 0);
    QVERIFY(elsewhere.port->connected());

    QVERIFY_THROWS_EXCEPTION(ModbusError, d9.read());
    d9.port->Attach(); // a relay device reconnects at once
    QVERIFY(d9.connected());
}

// A relay address is never given another relay's frames.
void TestModbusCommIfcHttp::eachRelayAddressHasItsOwnBatch()
{
    RelayServer a, b;
    QVERIFY(a.listen() && b.listen());
    for (RelayServer *s : {&a, &b})
        s->answer = [](const RelayServer::Post &post) -> RelayServer::Reply {
            QList<QPair<QString, Amf3::Value>> entries;
            for (const auto &[name, frame] : post.members)
                entries.append({name, status(253, readAnswer(frame))});
            return {200, answerOf(entries)};
        };
    Device onA(a.url().toString(), 7), onB(b.url().toString(), 9);
    QVERIFY(onA.connected() && onB.connected());
    QVERIFY(onA.relay() != onB.relay());
    onA.read();
    onB.read();
    QVERIFY(QTest::qWaitFor([&] { return onA.rx->size() == 1 && onB.rx->size() == 1; }, 3000));
    QCOMPARE(a.posts.size(), 1);
    QCOMPARE(b.posts.size(), 1);
    QCOMPARE(a.posts[0].members.size(), std::size_t(1));
    QVERIFY(!a.posts[0].frame(7).isEmpty());
    QCOMPARE(b.posts[0].members.size(), std::size_t(1));
    QVERIFY(!b.posts[0].frame(9).isEmpty());
}

void TestModbusCommIfcHttp::unusableDescriptors_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<double>("id");
    QTest::newRow("file address") << "file:///etc/passwd" << 7.0;
    QTest::newRow("ftp address") << "ftp://127.0.0.1/relay" << 7.0;
    QTest::newRow("no host") << "http:relay" << 7.0;
    QTest::newRow("empty address") << "" << 7.0;
    QTest::newRow("negative id") << "http://127.0.0.1:9/" << -1.0;
    QTest::newRow("fractional id") << "http://127.0.0.1:9/" << 1.5;
    QTest::newRow("id beyond 32 bits") << "http://127.0.0.1:9/" << 4294967296.0;
}

void TestModbusCommIfcHttp::unusableDescriptors()
{
    QFETCH(QString, url);
    QFETCH(double, id);
    Device d(url, id);
    QVERIFY(d.errors->wait(10000));
    QVERIFY(!d.port->connected());
    QCOMPARE(d.connects->size(), 0);
    QVERIFY(!d.relay());
    QVERIFY_THROWS_EXCEPTION(ModbusError, d.transport->write(QByteArray(12, 0)));
}

void TestModbusCommIfcHttp::accountIsKeptAndNotSent()
{
    RelayServer server;
    QVERIFY(server.listen());
    const QString url = server.url().toString();
    Device first(url, 7, 1000, "installer", "s3cret-first");
    Device second(url, 9, 1000, "someone", "s3cret-second");
    QCOMPARE(first.relay()->username(), QString("installer"));
    QCOMPARE(first.relay()->password(), QString("s3cret-first"));
    second.http()->username("operator");
    second.http()->password("s3cret-new");
    QCOMPARE(first.relay()->username(), QString("operator"));
    QCOMPARE(first.relay()->password(), QString("s3cret-new"));

    QVERIFY(first.connected());
    first.read();
    QTRY_COMPARE(server.posts.size(), 1);
    const QByteArray raw = server.posts[0].head + server.posts[0].body;
    QVERIFY(!raw.contains("s3cret"));
    QVERIFY(!raw.toLower().contains("authorization"));
}

QTEST_GUILESS_MAIN(TestModbusCommIfcHttp)
#include "tst_ModbusCommIfcHttp.moc"
