#include "features/sftp/LibsshUpload.h"

#include "features/sftp/SftpPosixRename.h"

#include <QFile>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <fcntl.h>

#include <memory>

namespace {

struct SessionDeleter {
    void operator()(ssh_session session) const
    {
        ssh_disconnect(session);
        ssh_free(session);
    }
};
struct SftpDeleter {
    void operator()(sftp_session sftp) const { sftp_free(sftp); }
};
using Session = std::unique_ptr<ssh_session_struct, SessionDeleter>;
using Sftp = std::unique_ptr<sftp_session_struct, SftpDeleter>;

// libssh tells a time-out from other connection failures only in its error text.
SftpFailure connectionFailure(ssh_session session, SftpFailure otherwise)
{
    const QString error = QString::fromUtf8(ssh_get_error(session));
    return error.contains(QStringLiteral("timeout"), Qt::CaseInsensitive) ? SftpFailure::TimedOut : otherwise;
}

// "<type> <base64>" of the key the server presented in the key exchange; empty when none.
QString presentedHostKey(ssh_session session)
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session, &key) != SSH_OK)
        return {};
    QString text;
    char *base64 = nullptr;
    if (ssh_pki_export_pubkey_base64(key, &base64) == SSH_OK) {
        text = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key))) + u' ' + QString::fromLatin1(base64);
        ssh_string_free_char(base64);
    }
    ssh_key_free(key);
    return text;
}

// The host key algorithms that yield a key of `keyType`: a host that also offers a newer
// type is then asked for the recorded one, not taken for a changed host.
QByteArray algorithmsFor(const QString &keyType)
{
    if (keyType == u"ssh-rsa")
        return QByteArrayLiteral("rsa-sha2-512,rsa-sha2-256");
    return keyType.toLatin1();
}

bool configure(ssh_session session, const SftpAccount &account, int timeoutSeconds, const QString &expectedKeyType)
{
    const QByteArray host = account.host.toUtf8();
    const QByteArray user = account.user.toUtf8();
    const unsigned int port = unsigned(account.port);
    const long timeout = timeoutSeconds;
    const int quiet = SSH_LOG_NOLOG;
    const bool noConfigFiles = false; // neither ~/.ssh/config nor the system's
    // The app keeps the known host keys itself; OpenSSH's files play no part.
    const char *noKnownHosts = "/dev/null";
    const bool configured = ssh_options_set(session, SSH_OPTIONS_HOST, host.constData()) == SSH_OK &&
                            ssh_options_set(session, SSH_OPTIONS_PORT, &port) == SSH_OK &&
                            ssh_options_set(session, SSH_OPTIONS_USER, user.constData()) == SSH_OK &&
                            ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout) == SSH_OK &&
                            ssh_options_set(session, SSH_OPTIONS_LOG_VERBOSITY, &quiet) == SSH_OK &&
                            ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &noConfigFiles) == SSH_OK &&
                            ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, noKnownHosts) == SSH_OK &&
                            ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, noKnownHosts) == SSH_OK;
    if (!configured || expectedKeyType.isEmpty())
        return configured;
    return ssh_options_set(session, SSH_OPTIONS_HOSTKEYS, algorithmsFor(expectedKeyType).constData()) == SSH_OK;
}

// A session through the key exchange, or the failure that stopped it. With an expected
// key type the host is asked for that type only; a host that no longer has it is asked
// again for any, so that its other key is shown as a changed one.
Session connectTo(const SftpAccount &account, int timeoutSeconds, const QString &expectedKeyType, SftpFailure &failure)
{
    Session session(ssh_new());
    if (!session || !configure(session.get(), account, timeoutSeconds, expectedKeyType)) {
        failure = SftpFailure::InvalidServer;
        return {};
    }
    if (ssh_connect(session.get()) == SSH_OK)
        return session;
    const QString error = QString::fromUtf8(ssh_get_error(session.get()));
    if (!expectedKeyType.isEmpty() && error.contains(QStringLiteral("no match for method")))
        return connectTo(account, timeoutSeconds, QString(), failure);
    failure = connectionFailure(session.get(), SftpFailure::Unreachable);
    return {};
}

// Why the file could not be opened on the server: its refusal, or a lost connection.
SftpFailure openFailure(ssh_session session, sftp_session sftp)
{
    if (!ssh_is_connected(session))
        return connectionFailure(session, SftpFailure::TransferBroken);
    switch (sftp_get_error(sftp)) {
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST:
        return SftpFailure::TransferBroken;
    default:
        return SftpFailure::RemoteRefused;
    }
}

// Writes the whole file; false when a write was not confirmed.
bool writeAll(QFile &file, sftp_file remote, qsizetype chunkSize, const std::function<void(int)> &progress,
              const std::atomic<bool> &cancelled, SftpFailure &failure)
{
    const qint64 total = file.size();
    qint64 sent = 0;
    int reported = -1;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    while (sent < total) {
        if (cancelled) {
            failure = SftpFailure::Cancelled;
            return false;
        }
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read <= 0) {
            failure = SftpFailure::LocalFileUnreadable;
            return false;
        }
        if (sftp_write(remote, chunk.constData(), size_t(read)) != read) {
            failure = SftpFailure::TransferBroken;
            return false;
        }
        sent += read;
        // 100 is kept for the server's confirmation of the whole file.
        const int percent = int(std::min<qint64>(99, sent * 100 / total));
        if (percent != reported) {
            reported = percent;
            progress(percent);
        }
    }
    return true;
}

// The server's size of the file equals the local one.
bool confirmedWhole(sftp_session sftp, const QByteArray &remotePath, qint64 size)
{
    sftp_attributes attributes = sftp_stat(sftp, remotePath.constData());
    if (!attributes)
        return false;
    const bool whole = attributes->size == quint64(size);
    sftp_attributes_free(attributes);
    return whole;
}

// Removes the part file of a failed or cancelled upload, when the link still allows.
void discardPart(ssh_session session, sftp_session sftp, const QByteArray &partPath)
{
    if (ssh_is_connected(session))
        sftp_unlink(sftp, partPath.constData());
}

// Puts the whole part file in place of the real name: in one step where the server
// offers it, otherwise by removing the old file and renaming.
bool putInPlace(sftp_session sftp, const QByteArray &partPath, const QByteArray &remotePath, int timeoutMs)
{
    if (sftp_extension_supported(sftp, "posix-rename@openssh.com", "1"))
        return sftpPosixRename(sftp, partPath, remotePath, timeoutMs) == PosixRenameOutcome::Renamed;
    if (sftp_unlink(sftp, remotePath.constData()) != SSH_OK && sftp_get_error(sftp) != SSH_FX_NO_SUCH_FILE)
        return false;
    return sftp_rename(sftp, partPath.constData(), remotePath.constData()) == SSH_OK;
}

} // namespace

SftpResult LibsshUpload::run(const std::function<void(int)> &progress, const std::atomic<bool> &cancelled) const
{
    SftpResult result;
    result.remotePath = remotePath;
    const auto failed = [&result](SftpFailure failure) {
        result.failure = failure;
        return result;
    };

    if (account.host.isEmpty() || account.port < 1 || account.port > 65535)
        return failed(SftpFailure::InvalidServer);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return failed(SftpFailure::LocalFileUnreadable);

    SftpFailure failure = SftpFailure::None;
    Session session = connectTo(account, timeoutSeconds, sshKeyType(expectedHostKey), failure);
    if (!session)
        return failed(failure);

    // The key is checked before the password leaves the device.
    result.hostKey = presentedHostKey(session.get());
    if (result.hostKey.isEmpty())
        return failed(SftpFailure::TransferBroken);
    if (expectedHostKey.isEmpty())
        return failed(SftpFailure::HostKeyUnknown);
    if (expectedHostKey != result.hostKey)
        return failed(SftpFailure::HostKeyChanged);
    if (cancelled)
        return failed(SftpFailure::Cancelled);

    const int auth = ssh_userauth_password(session.get(), nullptr, account.password.toUtf8().constData());
    if (auth == SSH_AUTH_DENIED || auth == SSH_AUTH_PARTIAL)
        return failed(SftpFailure::LoginRefused);
    if (auth != SSH_AUTH_SUCCESS)
        return failed(connectionFailure(session.get(), SftpFailure::TransferBroken));
    result.loggedIn = true;

    Sftp sftp(sftp_new(session.get()));
    if (!sftp || sftp_init(sftp.get()) != SSH_OK)
        return failed(connectionFailure(session.get(), SftpFailure::TransferBroken));

    const QByteArray remote = remotePath.toUtf8();
    const QByteArray part = sftpPartPath(remotePath).toUtf8();
    sftp_file handle = sftp_open(sftp.get(), part.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!handle)
        return failed(openFailure(session.get(), sftp.get()));
    const bool written = writeAll(file, handle, chunkSize, progress, cancelled, failure);
    const bool closed = sftp_close(handle) == SSH_NO_ERROR;
    if (!written) {
        discardPart(session.get(), sftp.get(), part);
        return failed(failure == SftpFailure::TransferBroken ? connectionFailure(session.get(), failure) : failure);
    }
    if (!closed || !confirmedWhole(sftp.get(), part, file.size())) {
        discardPart(session.get(), sftp.get(), part);
        return failed(connectionFailure(session.get(), SftpFailure::TransferBroken));
    }
    if (cancelled) {
        discardPart(session.get(), sftp.get(), part);
        return failed(SftpFailure::Cancelled);
    }
    if (!putInPlace(sftp.get(), part, remote, timeoutSeconds * 1000)) {
        const bool connected = ssh_is_connected(session.get());
        discardPart(session.get(), sftp.get(), part);
        return failed(connected ? SftpFailure::RemoteRefused : SftpFailure::TransferBroken);
    }
    progress(100);
    return result;
}
