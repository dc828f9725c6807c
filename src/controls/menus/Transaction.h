#pragma once

#include "modules/WritePayload.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class Transaction;
using TransactionPtr = std::shared_ptr<Transaction>;

// Request elements of the transaction types that carry records (a write
// carries one WritePayload; a read the register numbers as uints).
struct FileReadRequest
{
    uint device = 0;
    uint dataLen = 0;
    uint address = 0;
};

struct FileWriteRequest
{
    uint device = 0;
    QList<uint> data; // byte values
    uint dataLen = 0; // the number of values
    uint address = 0;
};

struct LogReadRequest
{
    double startTime = 0; // ms since 1970 UTC
    double endTime = 0;
    QList<uint> registers;
    uint numPoints = 0;
};

// What a view wants of its device: built by the view with itself as target,
// sent up in a TransactionEvent, answered by the root (see the contract by
// type below). Passed around by shared pointer; a record is sent once.
//
//   type               request                        response
//   READ_REQUEST       register numbers               decoded values, in order
//   WRITE_REQUEST      one WritePayload               none
//   FILE_READ_REQUEST  one FileReadRequest            the bytes as decimal texts
//   FILE_WRITE_REQUEST one FileWriteRequest           none
//   LOG_READ_REQUEST   one LogReadRequest             the logger's data
//   LOG_VALID_TIMES_REQUEST  none                     the logger's ranges
//   LOG_EXPORT_REQUEST start, end (ms), register list none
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

    // Keeps the type and draws the random id.
    explicit Transaction(const QString &type);
    static TransactionPtr Make(const QString &type) { return std::make_shared<Transaction>(type); }

    // A new record with the same id, type, error, taken state, target,
    // request and response (the lists share their data until one of them is
    // changed).
    TransactionPtr clone() const;

    double TransactionId() const { return _transactionId; }
    const QString &type() const { return _type; }

    // The target is watched, not owned: once it is deleted it reads as null,
    // so an answer that comes late reaches nobody.
    void SetTarget(QObject *target) { _target = target; }
    QObject *GetTarget() const { return _target; }

    void SetRequest(const QVariantList &list) { _request = list; }
    std::optional<QVariantList> GetRequest() const { return _request; }
    void SetResponse(const QVariantList &list) { _response = list; }
    std::optional<QVariantList> GetResponse() const { return _response; }

    // The root took the transaction to answer it (a read answered at once,
    // a write or file transfer queued). One nobody took will never be
    // answered.
    void MarkTaken() { _taken = true; }
    bool Taken() const { return _taken; }

    void SetError(const QString &text) { _error = text; }
    // Gives the error text and clears it: a second call gives none.
    std::optional<QString> GetError();
    bool isError() const { return _error.has_value(); }

private:
    double _transactionId; // in [0, 1)
    QString _type;
    bool _taken = false;
    std::optional<QString> _error;
    QPointer<QObject> _target;
    std::optional<QVariantList> _response;
    std::optional<QVariantList> _request;
};
