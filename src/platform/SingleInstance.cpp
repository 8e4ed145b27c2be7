#include "platform/SingleInstance.h"

#include "utilities/Console.h"

#include <QCoroLocalSocket>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <chrono>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// One message: the paths as a JSON array on one line; the answer "ok" on one line.
constexpr qint64 maxMessageSize = 1024 * 1024;
constexpr std::chrono::milliseconds readTimeout{5000};

QByteArray encode(const QStringList &paths)
{
    return QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact) + '\n';
}

#ifdef Q_OS_UNIX
// Whom the file `path` (itself, not what a link points to) belongs to, and whether anyone
// else may use it; nothing when there is no such file.
struct Owner {
    bool isUser = false;
    bool closedToOthers = false;
};

std::optional<Owner> ownerOf(const QString &path)
{
    struct stat status {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Owner{status.st_uid == ::geteuid(), (status.st_mode & (S_IRWXG | S_IRWXO)) == 0};
}

// A socket path taken by someone else: not to be spoken to, nor removed.
bool isForeign(const QString &name)
{
    const std::optional<Owner> owner = ownerOf(name);
    return owner && !owner->isUser;
}
#else
// Named pipes: the system keeps them per user session.
bool isForeign(const QString &)
{
    return false;
}
#endif

QStringList decode(const QByteArray &line)
{
    QStringList paths;
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed());
    for (const QJsonValue &value : document.array()) {
        if (value.isString() && !value.toString().isEmpty())
            paths.append(value.toString());
    }
    return paths;
}
} // namespace

SingleInstance::SingleInstance(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptPending);
}

QString SingleInstance::socketFolder()
{
#ifdef Q_OS_UNIX
    // Qt checks the folder too, and stands in with an owner-only folder of its own.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const std::optional<Owner> owner = folder.isEmpty() ? std::nullopt : ownerOf(folder);
    if (owner && owner->isUser && owner->closedToOthers)
        return folder;
    console::print(QStringLiteral("No runtime folder of the user's own: files from other starts are not taken."));
#endif
    return {};
}

QString SingleInstance::nameFor(const QString &settingsPath)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(settingsPath).toUtf8(), QCryptographicHash::Sha256);
    const QString name = QStringLiteral("tessaria-") + QString::fromLatin1(hash.toHex().left(16));
#ifdef Q_OS_UNIX
    // Not the shared temporary folder, where anyone could take the name first.
    const QString folder = socketFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + name;
#else
    return name;
#endif
}

bool SingleInstance::handOver(const QString &name, const QStringList &paths)
{
    if (name.isEmpty())
        return false;
    if (isForeign(name)) {
        console::print(
            QStringLiteral("The socket %1 is not the user's own: the files stay with this start.").arg(name));
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(encode(paths));
    socket.waitForBytesWritten(int(readTimeout.count()));
    // A running app that does not confirm still runs: this start must not become a second one.
    if (!socket.waitForReadyRead(int(readTimeout.count())) || socket.readLine().trimmed() != "ok")
        console::print(QStringLiteral("The running app did not confirm the files."));
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    if (m_name.isEmpty())
        return false;
    if (isForeign(m_name)) {
        console::print(
            QStringLiteral("Files from other starts cannot be received: the socket %1 is not the user's own.")
                .arg(m_name));
        return false;
    }
    if (m_server.listen(m_name))
        return true;
    // A socket left behind by an app that ended abruptly: nobody answers there any more.
    QLocalServer::removeServer(m_name);
    if (m_server.listen(m_name))
        return true;
    console::print(QStringLiteral("Files from other starts cannot be received: ") + m_server.errorString());
    return false;
}

void SingleInstance::acceptPending()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection())
        receive(socket);
}

QCoro::Task<> SingleInstance::receive(QLocalSocket *socket)
{
    QPointer<SingleInstance> alive(this);
    QPointer<QLocalSocket> connection(socket);
    try {
        QByteArray line;
        while (connection && !line.endsWith('\n') && line.size() < maxMessageSize) {
            const QByteArray part =
                co_await qCoro(connection.data()).readLine(maxMessageSize - line.size(), readTimeout);
            if (part.isEmpty())
                break;
            line += part;
        }
        if (connection && line.endsWith('\n')) {
            connection->write("ok\n");
            connection->flush();
        }
        const QStringList paths = decode(line);
        if (alive && !paths.isEmpty())
            Q_EMIT filesReceived(paths);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Files from another start could not be read: ") +
                       QString::fromUtf8(error.what()));
    }
    if (connection)
        connection->disconnectFromServer();
    if (connection)
        connection->deleteLater();
}
