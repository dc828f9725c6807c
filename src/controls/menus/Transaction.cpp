#include "Transaction.h"

#include <QRandomGenerator>

Transaction::Transaction(const QString &type)
    : _transactionId(QRandomGenerator::global()->generateDouble()), _type(type)
{
}

TransactionPtr Transaction::clone() const { return std::make_shared<Transaction>(*this); }

std::optional<QString> Transaction::GetError()
{
    std::optional<QString> error = std::move(_error);
    _error.reset();
    return error;
}
