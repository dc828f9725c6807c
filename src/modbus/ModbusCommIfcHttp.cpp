#include "ModbusCommIfcHttp.h"

#include "ModbusError.h"
#include "ModbusHttpMsg.h"
#include "utils/Amf3.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <cmath>

namespace {
constexpr double MAX_DEVICE_ID = 4294967295.0;

QHash<QString, std::weak_ptr<ModbusHttpRelay>> &relays()
{
    static QHash<QString, std::weak_ptr<ModbusHttpRelay>> table;
    return table;
}

QString relayKey(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }

// Failures of the connection to the relay, as opposed to the relay's own
// HTTP answers.
bool isConnectionFailure(QNetworkReply::NetworkError error)
{
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied
        && error != QNetworkReply::OperationCanceledError;
}

bool isSecurityFailure(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::SslHandshakeFailedError || error == QNetworkReply::InsecureRedirectError;
}
} // namespace

// ---- relay ----------------------------------------------------------------

ModbusHttpRelay::ModbusHttpRelay(const QUrl &url)
    : _url(url)
{
    // A relay that never answers must not hold the client's connections for
    // ever; the ports give up on their requests after as long.
    _service.setTransferTimeout(ModbusCommIfcHttp::TIMEOUT_MS);
    _sendTimer.setSingleShot(true);
    _sendTimer.setInterval(SEND_DELAY_MS);
    connect(&_sendTimer, &QTimer::timeout, this, &ModbusHttpRelay::send);
}

ModbusHttpRelay::~ModbusHttpRelay()
{
    // Replies still running are aborted with the client; nothing of this
    // relay may hear of it.
    for (QNetworkReply *reply : _service.findChildren<QNetworkReply *>())
        reply->disconnect(this);
    // A relay made anew for the address since this one was let go stays.
    const QString key = relayKey(_url);
    if (relays().value(key).expired())
        relays().remove(key);
}

std::shared_ptr<ModbusHttpRelay> ModbusHttpRelay::For(const QUrl &url)
{
    auto &table = relays();
    const QString key = relayKey(url);
    if (std::shared_ptr<ModbusHttpRelay> relay = table.value(key).lock())
        return relay;
    // Released later, so that a transport dropped while the relay hands out
    // an answer does not take the relay away under it.
    std::shared_ptr<ModbusHttpRelay> relay(new ModbusHttpRelay(url), [](ModbusHttpRelay *r) { r->deleteLater(); });
    table.insert(key, relay);
    return relay;
}

QByteArray ModbusHttpRelay::EncodeBatch(const QMap<quint32, QByteArray> &frames)
{
    Amf3::ArrayPtr batch = Amf3::makeArray();
    for (auto it = frames.cbegin(); it != frames.cend(); ++it)
        batch->associative.append({QString::number(it.key()), Amf3::Value(it.value())});
    return Amf3::encode(batch).toBase64();
}

std::optional<quint32> ModbusHttpRelay::DeviceIdOf(const QString &name)
{
    if (name.isEmpty() || name.size() > 10 || (name.size() > 1 && name[0] == u'0'))
        return std::nullopt;
    quint64 id = 0;
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        id = id * 10 + quint64(c.unicode() - u'0');
    }
    if (id > MAX_DEVICE_ID)
        return std::nullopt;
    return quint32(id);
}

ModbusHttpRelay::Answer ModbusHttpRelay::DecodeAnswer(const QByteArray &body)
{
    Answer answer;
    const QByteArray text = body.trimmed();
    if (text.isEmpty()) {
        answer.error = NO_DATA;
        return answer;
    }
    const auto bytes = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        answer.error = BAD_ANSWER;
        return answer;
    }
    const Amf3::DecodeResult decoded = Amf3::decode(*bytes);
    const Amf3::ArrayPtr array = decoded.value ? decoded.value->toArray() : nullptr;
    if (!array) {
        answer.error = BAD_ANSWER;
        return answer;
    }
    // An element that is not a byte array carries no status: an error entry.
    for (const auto &[name, value] : array->associative)
        if (const std::optional<quint32> id = DeviceIdOf(name))
            answer.entries.append({*id, value.toByteArray()});
    for (qsizetype i = 0; i < array->dense.size() && i <= qsizetype(MAX_DEVICE_ID); ++i) {
        const Amf3::Value &value = array->dense[i];
        if (!value.isNull() && !value.isUndefined())
            answer.entries.append({quint32(i), value.toByteArray()});
    }
    return answer;
}

void ModbusHttpRelay::enter(quint32 deviceId, ModbusCommIfcHttp *transport)
{
    _instances.insert(deviceId, transport);
}

void ModbusHttpRelay::leave(quint32 deviceId, ModbusCommIfcHttp *transport)
{
    if (_instances.value(deviceId) != transport)
        return; // a later transport of the device took over
    _instances.remove(deviceId);
    _sendCache.remove(deviceId);
}

void ModbusHttpRelay::queue(quint32 deviceId, const QByteArray &frame)
{
    _sendCache.insert(deviceId, frame);
    _sendTimer.start();
}

void ModbusHttpRelay::send()
{
    _sendTimer.stop();
    const QMap<quint32, QByteArray> batch = std::exchange(_sendCache, {});
    if (batch.isEmpty())
        return;
    QNetworkRequest request(_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray form = FORM_FIELD.toLatin1() + '=' + QUrl::toPercentEncoding(QString::fromLatin1(EncodeBatch(batch)));
    QNetworkReply *reply = _service.post(request, form);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleReply(reply); });
}

void ModbusHttpRelay::handleReply(QNetworkReply *reply)
{
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    if (isSecurityFailure(error)) {
        emit messageRaised(SECURITY);
        return;
    }
    if (isConnectionFailure(error)) {
        raiseIoError(reply->errorString());
        return;
    }
    if (error != QNetworkReply::NoError)
        return; // the relay refused the post; the ports' time-outs free them
    const Answer answer = DecodeAnswer(reply->readAll());
    if (!answer.error.isEmpty()) {
        emit messageRaised(answer.error);
        return;
    }
    dispatch(answer.entries);
}

// Every port that hears of its reply may end its device, and with it its
// transport, before the next one is told.
void ModbusHttpRelay::dispatch(const QList<QPair<quint32, QByteArray>> &entries)
{
    QList<QPair<QPointer<ModbusCommIfcHttp>, QByteArray>> replies;
    for (const auto &[id, entry] : entries) {
        ModbusCommIfcHttp *transport = _instances.value(id);
        if (!transport)
            continue;
        const std::unique_ptr<ModbusHttpMsg> message = ModbusHttpMsgFactory(entry);
        if (const auto *data = dynamic_cast<const ModbusHttpMsgData *>(message.get()))
            replies.append({transport, data->getData()});
        // A pending or error entry goes no further: that port waits until its
        // time-out.
    }
    for (const auto &[transport, frame] : replies) {
        if (!transport)
            continue;
        transport->WriteResponse(frame);
        transport->dispatchProgress();
    }
}

void ModbusHttpRelay::raiseIoError(const QString &message)
{
    QList<QPointer<ModbusCommIfcHttp>> transports;
    for (ModbusCommIfcHttp *t : std::as_const(_instances))
        transports.append(t);
    for (const QPointer<ModbusCommIfcHttp> &t : transports)
        if (t)
            emit t->ioErrorEvent(message);
}

// ---- transport ------------------------------------------------------------

ModbusCommIfcHttp::ModbusCommIfcHttp(const TvdModbusDescriptorHttpPtr &descriptor, QObject *parent)
    : ModbusCommIfc(descriptor, parent)
{
    _timeout = TIMEOUT_MS;
    const double id = descriptor ? descriptor->unitDeviceId : -1;
    const QUrl url(descriptor ? descriptor->destUrl : QString(), QUrl::StrictMode);
    if (!(id >= 0 && id <= MAX_DEVICE_ID && std::trunc(id) == id)) {
        _fault = QStringLiteral("Invalid device id for a relay");
        return;
    }
    _deviceId = quint32(id);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        _fault = QStringLiteral("Invalid relay address");
        return;
    }
    _relay = ModbusHttpRelay::For(url);
    if (!std::exchange(_relay->_accountTaken, true)) {
        _relay->_username = descriptor->username;
        _relay->_password = descriptor->password;
    }
    _relay->enter(_deviceId, this);
}

ModbusCommIfcHttp::~ModbusCommIfcHttp()
{
    if (_relay)
        _relay->leave(_deviceId, this);
}

void ModbusCommIfcHttp::open()
{
    // Reported like a socket's outcome: from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (_fault.isEmpty())
                emit connectedEvent();
            else
                emit ioErrorEvent(_fault);
        },
        Qt::QueuedConnection);
}

void ModbusCommIfcHttp::read(QByteArray &buffer)
{
    buffer = std::exchange(_resp_data, {});
}

void ModbusCommIfcHttp::write(const QByteArray &buffer)
{
    if (!_relay)
        throw ModbusError(_fault.toStdString());
    _relay->queue(_deviceId, buffer);
}

void ModbusCommIfcHttp::username(const QString &name)
{
    if (_relay)
        _relay->_username = name;
}

void ModbusCommIfcHttp::password(const QString &secret)
{
    if (_relay)
        _relay->_password = secret;
}

void ModbusCommIfcHttp::WriteResponse(const QByteArray &bytes)
{
    _resp_data = bytes;
}

void ModbusCommIfcHttp::dispatchProgress()
{
    emit dataEvent();
}
