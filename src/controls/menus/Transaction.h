#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

// The request record a view sends to the root: what it wants of its device,
// who receives the outcome and, once answered, the response.
class Transaction
{
public:
    static inline const QString READ_REQUEST = QStringLiteral("TRANSACTION_READ_REQUEST");
    static inline const QString WRITE_REQUEST = QStringLiteral("TRANSACTION_WRITE_REQUEST");
    static inline const QString FILE_READ_REQUEST = QStringLiteral("TRANSACTION_FILE_READ_REQUEST");
    static inline const QString FILE_WRITE_REQUEST = QStringLiteral("TRANSACTION_FILE_WRITE_REQUEST");
    static inline const QString LOG_READ_REQUEST = QStringLiteral("TRANSACTION_LOG_READ_REQUEST");
    static inline const QString LOG_VALID_TIMES_REQUEST = QStringLiteral("LOG_VALID_TIMES_REQUEST");
    static inline const QString LOG_EXPORT_REQUEST = QStringLiteral("LOG_EXPORT_REQUEST");

    explicit Transaction(const QString &type);

    // Same id, type, error and target; the lists are shared, not copied.
    std::shared_ptr<Transaction> clone() const;

    double TransactionId() const { return _transactionId; }
    QString type() const { return _type; }

    // `hold` keeps whatever the target needs alive for as long as this
    // record (and its clones) exist; the target itself may still be
    // destroyed with its owner, after which GetTarget gives nullptr.
    void SetTarget(QObject *target, std::shared_ptr<void> hold = {});
    QObject *GetTarget() const { return _target.data(); }

    void SetRequest(const QVariantList &list);
    QVariantList GetRequest() const { return _request ? *_request : QVariantList(); }
    void SetResponse(const QVariantList &list);
    QVariantList GetResponse() const { return _response ? *_response : QVariantList(); }

    void SetError(const QString &text) { _error = text; }
    // The error text, cleared by reading it: a second call gives none.
    std::optional<QString> GetError();
    bool isError() const { return _error.has_value(); }

    double _transactionId;
    QString _type;
    std::optional<QString> _error;
    QPointer<QObject> _target;
    std::shared_ptr<void> _targetHold;
    std::shared_ptr<QVariantList> _response;
    std::shared_ptr<QVariantList> _request;
};

using TransactionPtr = std::shared_ptr<Transaction>;
