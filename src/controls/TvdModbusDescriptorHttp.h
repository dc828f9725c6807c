#pragma once

#include "controls/TvdModbusDescriptor.h"

// A device reached through an HTTP relay server: the relay's address and the
// account there. The password is held in memory for the transport only.
class TvdModbusDescriptorHttp : public TvdModbusDescriptor
{
public:
    explicit TvdModbusDescriptorHttp(QString relayAddress = {}, double deviceId = UNKNOWN_DEVICE_ID,
                                     QString user = {}, QString secret = {}, QString name = {},
                                     QString typeText = {}, QList<uint> netRev = {},
                                     QList<uint> appRev = {});

    QString destUrl;
    QString username;
    QString password;
};

using TvdModbusDescriptorHttpPtr = std::shared_ptr<TvdModbusDescriptorHttp>;
