#include "platform/SftpClient.h"

#include <QFileInfo>

QString sftpFailureMessage(SftpFailure failure, const SftpAccount &account)
{
    const QString server = QStringLiteral("%1:%2").arg(account.host).arg(account.port);
    switch (failure) {
    case SftpFailure::None:
    case SftpFailure::Cancelled:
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
        return QStringLiteral("Der Server %1 hat das Speichern der Datei abgelehnt.").arg(server);
    case SftpFailure::TransferBroken:
        return QStringLiteral("Die Übertragung zum Server %1 wurde abgebrochen; die Datei ist nicht vollständig "
                              "hochgeladen.")
            .arg(server);
    }
    return {};
}

QString sftpRemotePath(const QString &remoteFolder, const QString &localPath)
{
    const QString name = QFileInfo(localPath).fileName();
    if (remoteFolder.isEmpty())
        return name;
    return remoteFolder.endsWith(u'/') ? remoteFolder + name : remoteFolder + u'/' + name;
}
