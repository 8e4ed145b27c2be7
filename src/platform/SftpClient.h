#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// The upload account of a data point: where and as whom a file is written.
struct SftpAccount {
    QString host;
    int port = 22;
    QString user;
    QString password; // kept in memory only, never printed

    bool operator==(const SftpAccount &) const = default;
};

// Why an upload did not complete; None when the server confirmed the whole file.
enum class SftpFailure {
    None,
    InvalidServer,       // no host, or a port outside 1..65535
    LocalFileUnreadable, // the chosen file is gone or cannot be read
    Unreachable,         // no connection to the host
    TimedOut,            // the host did not answer in time
    HostKeyChanged,      // the host presented another key than the one recorded: no login was tried
    LoginRefused,        // user name or password refused
    RemoteRefused,       // the server would not create the file
    TransferBroken,      // the connection broke, or the server holds less than the whole file
    Cancelled,           // the client was closed before the upload ended
};

struct SftpResult {
    SftpFailure failure = SftpFailure::None;
    // The key the host presented ("<type> <base64>"), empty when no key exchange took place.
    QString hostKey;
    // Where the file went on the host.
    QString remotePath;

    bool done() const { return failure == SftpFailure::None; }
};

// The German message for the user about a failed upload to `account`; empty for None
// and Cancelled. It names the host, never the account's user or password.
QString sftpFailureMessage(SftpFailure failure, const SftpAccount &account);

// `<folder>/<file name>`: where an upload of `localPath` into `remoteFolder` lands.
QString sftpRemotePath(const QString &remoteFolder, const QString &localPath);

// An SFTP client for one account. An upload checks the host's key before it logs in:
// a host with a recorded key must present exactly that key, otherwise the password
// is not sent and nothing is transferred. The caller keeps the known keys: it passes
// the recorded one (empty for a host seen the first time) and records the key of the
// result. Progress in percent of the file arrives on the thread that made the client;
// 100 only once the server has confirmed the whole file.
class SftpClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Uploads the file to `sftpRemotePath(remoteFolder, localPath)`, replacing a file of that name.
    virtual QCoro::Task<SftpResult> upload(QString localPath, QString remoteFolder, QString knownHostKey) = 0;

Q_SIGNALS:
    void progress(int percent);
};
