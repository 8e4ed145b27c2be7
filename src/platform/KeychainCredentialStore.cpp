/*
 * Backs the credential store with QtKeychain. Each request builds one job for the service and key
 * and runs it through run(), which waits for finished or gives up after answerTimeout. The job's
 * error is then read. A unique_ptr owns each job rather than letting it delete itself, so its
 * result can be read after it finishes. The insecure fallback is off, so nothing is kept in plain
 * settings when no keychain exists. Reads throw ReadError on failure; writes and removals print
 * the reason and return false.
 */
#include "platform/KeychainCredentialStore.h"

#include "utilities/Console.h"

#include <QCoroSignal>
#include <QPointer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// The job's reason for failing, without the secret (QtKeychain never puts it there).
QString failure(const QKeychain::Job &job)
{
    // Some jobs fail without a text; the numeric error code then stands in its place.
    return job.errorString().isEmpty() ? QStringLiteral("error %1").arg(job.error()) : job.errorString();
}

template <typename JobType> std::unique_ptr<JobType> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<JobType>(service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service))
{
}

QCoro::Task<bool> KeychainCredentialStore::run(QKeychain::Job *job)
{
    QPointer<QKeychain::Job> alive(job);
    // The wait is set up before start(), so a job that finishes during start() is still caught. A
    // timeout yields an empty optional.
    auto finished = qCoro(job, &QKeychain::Job::finished, answerTimeout);
    job->start();
    const auto ended = co_await finished;
    // False on timeout, or when the job object no longer exists.
    co_return alive &&ended.has_value();
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    if (!co_await run(job.get()))
        throw ReadError("The keychain did not answer in time");
    // A missing entry is not a failure: it reads as no secret.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw ReadError(failure(*job).toStdString());
    co_return job->textData();
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    if (!co_await run(job.get())) {
        console::print(QStringLiteral("Keychain: storing \"%1\" took too long").arg(key));
        co_return false;
    }
    if (job->error() != QKeychain::NoError) {
        console::print(QStringLiteral("Keychain: \"%1\" could not be stored: %2").arg(key, failure(*job)));
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    if (!co_await run(job.get())) {
        console::print(QStringLiteral("Keychain: removing \"%1\" took too long").arg(key));
        co_return false;
    }
    // A missing entry counts as removed, so removing twice succeeds.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        console::print(QStringLiteral("Keychain: \"%1\" could not be removed: %2").arg(key, failure(*job)));
        co_return false;
    }
    co_return true;
}
