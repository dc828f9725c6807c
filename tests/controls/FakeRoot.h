#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QVariant>

#include "controls/StatusPanel.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/menus/MonitorMenuClass.h"
#include "errors/UnknownRegisterError.h"
#include "events/TransactionEvent.h"

// Stands in for the device container and the root: listens on a status
// panel, answers reads at once from a register map while the cache counts
// as valid (or from a real register cache while it is valid), and queues
// every other transaction for the test to complete.
class FakeRoot : public QObject
{
public:
    explicit FakeRoot(StatusPanel *panel)
        : _panel(panel)
    {
        VantrelEvent::Listen<TransactionEvent>(panel, TransactionEvent::DATA_EVENT, this,
                                               [this](TransactionEvent &e) { handle(e); });
    }

    bool valid = true;
    QMap<uint, QVariant> registers;
    const VantrelDataDictionary *cache = nullptr; // wins over `registers`
    QList<TransactionPtr> queued;
    QList<QList<uint>> reads; // every read request seen, answered or not
    QList<QObject *> readTargets;

    void complete(const TransactionPtr &t)
    {
        if (QObject *target = t->GetTarget()) {
            if (auto *menu = qobject_cast<MonitorMenuClass *>(target))
                menu->transactionComplete(t);
        }
        queued.removeOne(t);
    }

private:
    void handle(TransactionEvent &e)
    {
        e.accept();
        const TransactionPtr &t = e.transaction;
        if (t->type() != Transaction::READ_REQUEST) {
            t->MarkTaken();
            queued.append(t);
            return;
        }
        QList<uint> list;
        for (const QVariant &r : t->GetRequest().value_or(QVariantList()))
            list.append(r.toUInt());
        reads.append(list);
        readTargets.append(t->GetTarget());
        if (cache) {
            if (!cache->DataValid())
                return;
            try {
                t->SetResponse(cache->ReadValues(list));
            } catch (const UnknownRegisterError &) {
                return; // a list the table cannot decode gets no answer
            }
            _panel->DataResponse(t);
            return;
        }
        if (!valid)
            return;
        QVariantList values;
        for (uint r : list) {
            // Registers outside the cache's regions give no value.
            const bool inside = (r >= 4101 && r <= 4383) || (r >= 16385 && r <= 16390) || (r >= 20481 && r <= 20491);
            if (inside)
                values.append(registers.value(r, 0));
        }
        t->SetResponse(values);
        _panel->DataResponse(t);
    }

    StatusPanel *_panel;
};
