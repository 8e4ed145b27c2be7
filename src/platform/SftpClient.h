#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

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
    HostKeyUnknown,      // the host is new: its key awaits the user's agreement, no login was tried
    HostKeyChanged,      // the host presented another key than the one recorded: no login was tried
    LoginRefused,        // user name or password refused
    RemoteRefused,       // the server would not create or rename the file
    TransferBroken,      // the connection broke, or the server holds less than the whole file
    Cancelled,           // cancelled, or the client was closed, before the upload ended
};

struct SftpResult {
    SftpFailure failure = SftpFailure::None;
    // The key the host presented ("<type> <base64>"), empty when no key exchange took place.
    QString hostKey;
    // The host accepted the login: a key the user agreed to may be recorded now.
    bool loggedIn = false;
    // Where the file went on the host.
    QString remotePath;

    bool done() const { return failure == SftpFailure::None; }
};

// The German message for the user about a failed upload to `account`; empty for None,
// Cancelled and HostKeyUnknown (a question, not a failure). It names the host, never the
// account's user or password.
QString sftpFailureMessage(SftpFailure failure, const SftpAccount &account);

// `<folder>/<file name>`: where an upload of `localPath` into `remoteFolder` lands.
QString sftpRemotePath(const QString &remoteFolder, const QString &localPath);
// `<folder>/.<file name>.part`: where the file is written until it is whole.
QString sftpPartPath(const QString &remotePath);

// The fingerprint of a host key ("<type> <base64>") as OpenSSH shows it:
// "SHA256:" and the unpadded base64 of the SHA-256 of the key's bytes; empty for no key.
QString sshFingerprint(const QString &hostKey);
// The key's type, the first word of "<type> <base64>".
QString sshKeyType(const QString &hostKey);

// An SFTP client for one account. An upload checks the host's key before it logs in:
// the host must present exactly the expected key, otherwise the password is not sent
// and nothing is transferred. The caller keeps the known keys and asks the user about
// a new or changed one: it passes the recorded key, or the one the user agreed to, and
// records it once the result says the login succeeded. Progress in percent of the file
// arrives on the thread that made the client; 100 only once the whole file is on the
// server under its name.
class SftpClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Uploads the file to `sftpRemotePath(remoteFolder, localPath)`: written to
    // `sftpPartPath` first and put in place of a file of that name only when whole, so
    // the name never holds part of a file. `expectedHostKey` empty: the host is new,
    // and the upload stops before the login with HostKeyUnknown and the presented key.
    virtual QCoro::Task<SftpResult> upload(QString localPath, QString remoteFolder, QString expectedHostKey) = 0;
    // Stops the running upload after its current request and removes its part file;
    // its result is Cancelled unless the file was already in place.
    virtual void cancel() = 0;

    using Maker = std::function<std::unique_ptr<SftpClient>(const SftpAccount &)>;
    // A client for the account, made by the SFTP module (FeatureModules::Sftp), which
    // hands in its maker when it loads; null while no module did.
    static std::unique_ptr<SftpClient> make(const SftpAccount &account);
    static void provide(Maker maker);

Q_SIGNALS:
    void progress(int percent);
};
