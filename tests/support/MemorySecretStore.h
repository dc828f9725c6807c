#pragma once

#include "utils/SecretStore.h"

#include <QMap>

// A secret store in memory, for tests: it can be made unavailable or made to
// fail, and counts its calls.
class MemorySecretStore : public SecretStore
{
public:
    QMap<QString, QString> secrets;
    Status failWith = Status::Ok; // anything else: every call answers this
    int reads = 0;
    int writes = 0;

    Result Read(const QString &key) override
    {
        ++reads;
        if (failWith != Status::Ok)
            return {failWith, {}, QStringLiteral("refused")};
        if (!secrets.contains(key))
            return {Status::NotFound, {}, QStringLiteral("not found")};
        return {Status::Ok, secrets.value(key), {}};
    }

    Result Write(const QString &key, const QString &secret) override
    {
        ++writes;
        if (failWith != Status::Ok)
            return {failWith, {}, QStringLiteral("refused")};
        secrets.insert(key, secret);
        return {Status::Ok, {}, {}};
    }
};
