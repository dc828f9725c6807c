#pragma once

#include "utils/SecretStore.h"

// The desktop's secret store (Secret Service, KWallet, macOS Keychain,
// Windows Credential Manager) through QtKeychain. Entries live under the
// service name given, one per key. Never falls back to a plain file.
//
// QtKeychain answers asynchronously; each call waits for the answer in a
// local event loop (user input held back) for at most TIMEOUT_MS, so timers
// and socket events still run meanwhile: call it where that is harmless.
class KeychainSecretStore : public SecretStore
{
public:
    static constexpr int TIMEOUT_MS = 60000; // the store may ask to be unlocked

    explicit KeychainSecretStore(QString service);

    Result Read(const QString &key) override;
    Result Write(const QString &key, const QString &secret) override;

private:
    QString _service;
};
