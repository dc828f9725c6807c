#pragma once

#include "controls/menus/Transaction.h"
#include "events/VantrelEvent.h"

// Carries a view's transaction up to the root. Bubbles.
class TransactionEvent : public VantrelEvent
{
public:
    static inline const QString DATA_EVENT = QStringLiteral("TRANSACTION_DATA_EVENT");

    explicit TransactionEvent(TransactionPtr carried = {})
        : VantrelEvent(DATA_EVENT, true), transaction(std::move(carried))
    {
    }
    TransactionEvent *clone() const override { return new TransactionEvent(*this); }

    TransactionPtr transaction; // a relayed copy carries the same record

protected:
    TransactionEvent(const TransactionEvent &) = default;
};
