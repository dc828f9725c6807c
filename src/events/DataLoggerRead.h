#pragma once

#include "controls/menus/Transaction.h"
#include "events/VantrelEvent.h"
#include "modules/VantrelDataLogger.h"

#include <QList>

// The answer to a log read that comes later than the read itself. The logger
// answers every read at once, so nothing raises it; a container that passes
// one up hands its transaction to the status panel like an answer at once.
// Does not bubble unless asked.
class DataLoggerRead : public VantrelEvent
{
public:
    static inline const QString READ_DONE = QStringLiteral("DATA_LOGGER_READ_DONE");

    explicit DataLoggerRead(const QString &type = READ_DONE, bool bubbles = false) : VantrelEvent(type, bubbles) {}
    DataLoggerRead *clone() const override { return new DataLoggerRead(*this); }

    TransactionPtr transaction; // the read it answers; a relayed copy carries the same record

    // What was read; nothing fills it.
    const QList<LogSeries> &ReadData() const { return _readData; }

protected:
    DataLoggerRead(const DataLoggerRead &) = default;

private:
    QList<LogSeries> _readData;
};
