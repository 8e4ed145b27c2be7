/*
 * Runs each LibsshUpload on a detached thread and bridges it back through a QPromise. The worker
 * reports progress and one result, a QFutureWatcher turns the progress into the client's signal,
 * and upload() awaits the future. The cancel flag is shared between the client and the worker, so
 * it outlives a destroyed client.
 */
#include "features/sftp/LibsshSftpClient.h"

#include "features/sftp/LibsshUpload.h"

#include <QCoroFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>

#include <thread>

namespace {
// The worker: runs the upload and hands progress and result to the promise's future.
void runUpload(LibsshUpload upload, QPromise<SftpResult> promise, std::shared_ptr<std::atomic<bool>> cancelled)
{
    promise.start();
    promise.setProgressRange(0, 100);
    SftpResult result;
    try {
        // An exception still ends in a result, so the awaiting coroutine always gets one.
        result = upload.run([&promise](int percent) { promise.setProgressValue(percent); }, *cancelled);
    } catch (const std::exception &) {
        result.failure = SftpFailure::TransferBroken;
    }
    promise.addResult(std::move(result));
    promise.finish();
}
} // namespace

void LibsshSftpClient::provideToCore()
{
    SftpClient::provide([](const SftpAccount &account) -> std::unique_ptr<SftpClient> {
        return std::make_unique<LibsshSftpClient>(account);
    });
}

// Loading the module hands the core its client.
static void provideOnLoad()
{
    LibsshSftpClient::provideToCore();
}
Q_CONSTRUCTOR_FUNCTION(provideOnLoad)

LibsshSftpClient::LibsshSftpClient(SftpAccount account, QObject *parent)
    : SftpClient(parent), m_account(std::move(account)), m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
}

LibsshSftpClient::~LibsshSftpClient()
{
    // Sets the running upload's flag so that its detached worker stops.
    cancel();
}

void LibsshSftpClient::cancel()
{
    *m_cancelled = true;
}

QCoro::Task<SftpResult> LibsshSftpClient::upload(QString localPath, QString remoteFolder, QString expectedHostKey)
{
    // Each upload gets a fresh flag, so a cancel of an earlier upload does not stop this one.
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    LibsshUpload job{m_account, localPath, sftpRemotePath(remoteFolder, localPath), expectedHostKey, m_timeoutSeconds};
    QPromise<SftpResult> promise;
    QFuture<SftpResult> future = promise.future();

    // The watcher is the client's child: progress stops reaching a client that is gone.
    auto *watcher = new QFutureWatcher<SftpResult>(this);
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, &SftpClient::progress);
    watcher->setFuture(future);
    std::thread(runUpload, std::move(job), std::move(promise), m_cancelled).detach();

    // The watcher may be destroyed with the client while the upload is awaited; the guard keeps
    // the code from touching it then.
    QPointer<QFutureWatcher<SftpResult>> watching(watcher);
    const SftpResult result = co_await future;
    if (watching)
        watching->deleteLater();
    co_return result;
}
