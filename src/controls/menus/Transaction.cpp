#include "controls/menus/Transaction.h"

#include <QRandomGenerator>

Transaction::Transaction(const QString &type)
    : _transactionId(QRandomGenerator::global()->generateDouble())
    , _type(type)
{
}

std::shared_ptr<Transaction> Transaction::clone() const
{
    return std::make_shared<Transaction>(*this);
}

void Transaction::SetTarget(QObject *target, std::shared_ptr<void> hold)
{
    _target = target;
    _targetHold = std::move(hold);
}

void Transaction::SetRequest(const QVariantList &list)
{
    _request = std::make_shared<QVariantList>(list);
}

void Transaction::SetResponse(const QVariantList &list)
{
    _response = std::make_shared<QVariantList>(list);
}

std::optional<QString> Transaction::GetError()
{
    std::optional<QString> error;
    error.swap(_error);
    return error;
}
