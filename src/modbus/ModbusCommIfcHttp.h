#pragma once

#include <QHash>
#include <QMap>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

#include "ModbusCommIfc.h"
#include "controls/TvdModbusDescriptorHttp.h"

class ModbusCommIfcHttp;
class QNetworkReply;

// An HTTP relay server that forwards Modbus TCP frames to controllers. The
// relay transports of one relay address share one of these: one HTTP client
// and one batch. A write waits in the batch; SEND_DELAY_MS after the last
// write to any of them the whole batch goes out in one POST.
//
// The envelope, both ways, is the Base64 text of one AMF3 array indexed by
// device id (unsigned 32-bit). The request is the form field "cmd"; each
// element is a byte array holding one complete request frame. The answer is
// the body; each element is a byte array of a status byte (ModbusHttpMsg)
// and, for data, the device's reply frame.
//
// How the array holds its devices: every device is a named member whose name
// is the device id in decimal digits (no sign, no leading zero, no
// exponent); the dense part is empty. A device without a request has no
// member at all, so a batch is as small as its requests whatever the ids.
// An answer is read the same way; an answer that carries devices in the
// dense part instead is taken too (position = device id), with null and
// undefined elements standing for devices without an entry.
class ModbusHttpRelay : public QObject
{
    Q_OBJECT

public:
    static constexpr int SEND_DELAY_MS = 1000;
    static inline const QString FORM_FIELD = QStringLiteral("cmd");
    // Texts for the user; the application shows them in a message box.
    static inline const QString NO_DATA = QStringLiteral("No data returned from server");
    static inline const QString SECURITY = QStringLiteral("security");
    static inline const QString BAD_ANSWER = QStringLiteral("The relay's answer could not be read");

    ~ModbusHttpRelay() override;

    // The "cmd" value for a batch of frames by device id.
    static QByteArray EncodeBatch(const QMap<quint32, QByteArray> &frames);
    struct Answer
    {
        QList<QPair<quint32, QByteArray>> entries; // in the order the answer holds them
        QString error;                             // why the body could not be read
    };
    static Answer DecodeAnswer(const QByteArray &body);
    // A member name that is a device id, written as the envelope writes it.
    static std::optional<quint32> DeviceIdOf(const QString &name);

    const QUrl &url() const { return _url; }
    const QString &username() const { return _username; }
    const QString &password() const { return _password; }
    void setSendDelay(int ms) { _sendTimer.setInterval(ms); }
    // Frames waiting for the next POST.
    const QMap<quint32, QByteArray> &pending() const { return _sendCache; }

signals:
    void messageRaised(const QString &text);

private:
    friend class ModbusCommIfcHttp;

    explicit ModbusHttpRelay(const QUrl &url);
    // The relay of `url`, made by its first transport and kept while any
    // transport uses it.
    static std::shared_ptr<ModbusHttpRelay> For(const QUrl &url);

    void enter(quint32 deviceId, ModbusCommIfcHttp *transport);
    void leave(quint32 deviceId, ModbusCommIfcHttp *transport);
    void queue(quint32 deviceId, const QByteArray &frame);
    void send();
    void handleReply(QNetworkReply *reply);
    void dispatch(const QList<QPair<quint32, QByteArray>> &entries);
    void raiseIoError(const QString &message);

    QUrl _url;
    QNetworkAccessManager _service;
    QString _username;
    QString _password;
    bool _accountTaken = false; // the first transport's descriptor gave the account
    QHash<quint32, ModbusCommIfcHttp *> _instances;
    QTimer _sendTimer;
    QMap<quint32, QByteArray> _sendCache;
};

// The transport of one device behind an HTTP relay (communication type
// "HttpInterface"). It is connected as soon as it is opened and never
// reports a close; its frames travel in the relay's batches and its replies
// come back in the relay's answers.
//
// The relay address must be an http or https URL and the device id a whole
// number from 0 to 4294967295; otherwise opening reports an I/O error and the
// transport never connects. The user name and password are kept for the
// relay and not sent.
class ModbusCommIfcHttp : public ModbusCommIfc
{
    Q_OBJECT

public:
    static constexpr int TIMEOUT_MS = 60000;

    explicit ModbusCommIfcHttp(const TvdModbusDescriptorHttpPtr &descriptor, QObject *parent = nullptr);
    ~ModbusCommIfcHttp() override;

    void open() override;
    void close() override {}
    void read(QByteArray &buffer) override;
    // Puts the frame in the relay's batch, replacing one of this device not
    // yet sent, and restarts the relay's send delay.
    void write(const QByteArray &buffer) override;

    // Replace the relay's account.
    void username(const QString &name);
    void password(const QString &secret);

    // The bytes the next read hands over.
    void WriteResponse(const QByteArray &bytes);
    // Tells the port that a reply waits.
    void dispatchProgress();

    quint32 deviceId() const { return _deviceId; }
    // Null when the descriptor cannot reach a relay.
    ModbusHttpRelay *relay() const { return _relay.get(); }

private:
    friend class ModbusHttpRelay;

    quint32 _deviceId = 0;
    QByteArray _resp_data;
    std::shared_ptr<ModbusHttpRelay> _relay;
    QString _fault; // why this transport cannot connect
};
