#include "KeychainSecretStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

SecretStore::Status statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Status::NotFound;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return SecretStore::Status::Unavailable;
    default:
        return SecretStore::Status::Failed;
    }
}

// Starts the job (which deletes itself once finished) and waits for it.
SecretStore::Result run(QKeychain::Job *job, bool wantSecret)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    SecretStore::Result result;
    result.error = QStringLiteral("the secret store did not answer");
    bool done = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *j) {
        done = true;
        result.status = statusOf(j->error());
        result.error = j->error() == QKeychain::NoError ? QString() : j->errorString();
        if (wantSecret && j->error() == QKeychain::NoError)
            result.secret = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
        loop.quit();
    });
    QTimer::singleShot(KeychainSecretStore::TIMEOUT_MS, &loop, &QEventLoop::quit);
    job->start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : _service(std::move(service)) {}

SecretStore::Result KeychainSecretStore::Read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(key);
    return run(job, true);
}

SecretStore::Result KeychainSecretStore::Write(const QString &key, const QString &secret)
{
    auto *job = new QKeychain::WritePasswordJob(_service);
    job->setKey(key);
    job->setTextData(secret);
    return run(job, false);
}
