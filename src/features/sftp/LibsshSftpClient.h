#pragma once

#include "platform/SftpClient.h"

#include <atomic>
#include <memory>

// The SFTP client on libssh. Each upload runs on a worker thread of its own, so the
// event loop never waits for the network; progress comes back through a future.
// Cancelling, or destroying the client, stops a running upload after its current
// request; the worker still removes the part file on its own.
class LibsshSftpClient : public SftpClient
{
    Q_OBJECT
public:
    explicit LibsshSftpClient(SftpAccount account, QObject *parent = nullptr);
    ~LibsshSftpClient() override;

    // Makes this the core's SFTP client (SftpClient::make); the module does it when it loads.
    static void provideToCore();

    QCoro::Task<SftpResult> upload(QString localPath, QString remoteFolder, QString expectedHostKey) override;
    void cancel() override;

    // How long the server may stay silent, in seconds, for uploads started afterwards.
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

private:
    SftpAccount m_account;
    int m_timeoutSeconds = 15;
    // The running upload's flag; each upload gets its own.
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
