#pragma once

#include <QString>

// Where the application keeps secrets (controller unlock codes) out of its
// files: the desktop's secret store in the application (KeychainSecretStore),
// a plain map in tests. Calls complete before they return.
class SecretStore
{
public:
    enum class Status {
        Ok,
        NotFound,    // nothing stored under the key
        Unavailable, // there is no store, or it refused access
        Failed,      // the store is there but the call failed
    };

    struct Result
    {
        Status status = Status::Failed;
        QString secret; // Read with Ok
        QString error;  // otherwise, why
    };

    virtual ~SecretStore() = default;

    virtual Result Read(const QString &key) = 0;
    virtual Result Write(const QString &key, const QString &secret) = 0;
};
