#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

// The identity of one device connection: how to reach it, what it is called,
// what it runs. A device's transport and its entry in the settings share one
// descriptor (held by shared pointer), so the field names below are also the
// names under which the settings file stores a device.
//
// The unit type is kept as the type text it was made from; the model limits
// are built from that text where they are needed.
class TvdModbusDescriptor
{
public:
    static constexpr double UNKNOWN_DEVICE_ID = 0;

    explicit TvdModbusDescriptor(QString communication, double deviceId = UNKNOWN_DEVICE_ID,
                                 QString name = {}, QString typeText = {},
                                 QList<uint> netRev = {}, QList<uint> appRev = {},
                                 quint32 appBuild = 0, quint32 netBuild = 0);
    virtual ~TvdModbusDescriptor() = default;

    QString commType;
    QString unitName;
    QString unitTypeText;
    QList<uint> unitNetRev;
    QList<uint> unitAppRev;
    quint32 unitAppBuild = 0;
    quint32 unitNetBuild = 0;
    double unitDeviceId = UNKNOWN_DEVICE_ID;
    QDateTime unitLastLoginTime;
};

class TvdModbusDescriptorIp : public TvdModbusDescriptor
{
public:
    static inline const QString DEFAULT_PORT = QStringLiteral("502");

    explicit TvdModbusDescriptorIp(double deviceId = UNKNOWN_DEVICE_ID, QString address = {},
                                   QString name = {}, QString typeText = {},
                                   QString port = DEFAULT_PORT, QList<uint> netRev = {},
                                   QList<uint> appRev = {});

    // The descriptor a saved device is opened with: its id, address, name,
    // type and port, over TCP unless it was saved as a serial device, which
    // stays one (and is never reached).
    static std::shared_ptr<TvdModbusDescriptorIp> Reopened(const TvdModbusDescriptorIp &saved);

    // An IPv4 address or a host name.
    QString ipAddress;

    // The TCP port as decimal text.
    const QString &port() const { return _port; }
    void setPort(const QString &port) { _port = port; }

private:
    QString _port;
};

using TvdModbusDescriptorPtr = std::shared_ptr<TvdModbusDescriptor>;
using TvdModbusDescriptorIpPtr = std::shared_ptr<TvdModbusDescriptorIp>;
