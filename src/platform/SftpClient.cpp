/*
 * Helpers for SFTP uploads: German error texts that name the host and port, the hidden part-file
 * path beside a target, SSH host-key parsing, and the remote path for a local file. It also holds
 * a replaceable factory for the client.
 */
#include "platform/SftpClient.h"

#include <QCryptographicHash>
#include <QFileInfo>

QString sftpFailureMessage(SftpFailure failure, const SftpAccount &account)
{
    const QString server = QStringLiteral("%1:%2").arg(account.host).arg(account.port);
    switch (failure) {
    // These three yield an empty text, so no message is made for them here.
    case SftpFailure::None:
    case SftpFailure::Cancelled:
    case SftpFailure::HostKeyUnknown:
        return {};
    case SftpFailure::InvalidServer:
        return QStringLiteral("Der Datenpunkt nennt keinen gültigen Server (%1).").arg(server);
    case SftpFailure::LocalFileUnreadable:
        return QStringLiteral("Die gewählte Datei kann nicht gelesen werden. Bitte wählen Sie sie erneut aus.");
    case SftpFailure::Unreachable:
        return QStringLiteral("Der Server %1 ist nicht erreichbar.").arg(server);
    case SftpFailure::TimedOut:
        return QStringLiteral("Der Server %1 antwortet nicht (Zeitüberschreitung).").arg(server);
    case SftpFailure::HostKeyChanged:
        return QStringLiteral("Der Schlüssel des Servers %1 hat sich geändert. Aus Sicherheitsgründen wurde keine "
                              "Anmeldung versucht und nichts hochgeladen.")
            .arg(server);
    case SftpFailure::LoginRefused:
        return QStringLiteral("Die Anmeldung am Server %1 wurde abgelehnt.").arg(server);
    case SftpFailure::RemoteRefused:
        return QStringLiteral("Der Server %1 hat das Speichern der Datei abgelehnt; eine dort vorhandene Datei "
                              "gleichen Namens ist unverändert.")
            .arg(server);
    case SftpFailure::TransferBroken:
        return QStringLiteral("Die Verbindung zum Server %1 ist während der Übertragung abgebrochen; die Datei "
                              "wurde nicht hochgeladen, eine dort vorhandene Datei gleichen Namens ist unverändert.")
            .arg(server);
    }
    // Covers values outside the enum.
    return {};
}

QString sftpPartPath(const QString &remotePath)
{
    // Example: "/up/data.csv" has its last slash at 3, giving "/up/.data.csv.part". With no slash,
    // -1 makes left() empty and mid() the whole text, so "data.csv" gives ".data.csv.part".
    const qsizetype slash = remotePath.lastIndexOf(u'/');
    return remotePath.left(slash + 1) + u'.' + remotePath.mid(slash + 1) + QStringLiteral(".part");
}

QString sshKeyType(const QString &hostKey)
{
    // Returns the first space-separated field of an OpenSSH-style key line, such as "ssh-ed25519".
    // When the text has no space, the whole text is returned.
    return hostKey.section(u' ', 0, 0);
}

QString sshFingerprint(const QString &hostKey)
{
    // The second field is the base64 key blob. Its SHA-256 digest, in unpadded base64 after
    // "SHA256:", is the fingerprint form OpenSSH prints.
    const QByteArray blob = QByteArray::fromBase64(hostKey.section(u' ', 1, 1).toLatin1());
    if (blob.isEmpty())
        return {};
    const QByteArray digest = QCryptographicHash::hash(blob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest.toBase64(QByteArray::OmitTrailingEquals));
}

QString sftpRemotePath(const QString &remoteFolder, const QString &localPath)
{
    const QString name = QFileInfo(localPath).fileName();
    if (remoteFolder.isEmpty())
        return name;
    // Example: folder "in" or "in/" with "/tmp/a.txt" both give "in/a.txt".
    return remoteFolder.endsWith(u'/') ? remoteFolder + name : remoteFolder + u'/' + name;
}

namespace {
SftpClient::Maker &providedMaker()
{
    static SftpClient::Maker maker;
    return maker;
}
} // namespace

std::unique_ptr<SftpClient> SftpClient::make(const SftpAccount &account)
{
    // Returns null until provide() has been given a non-empty maker. Providing an empty maker
    // restores that.
    return providedMaker() ? providedMaker()(account) : nullptr;
}

void SftpClient::provide(Maker maker)
{
    providedMaker() = std::move(maker);
}
