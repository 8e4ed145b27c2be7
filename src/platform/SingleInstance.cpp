#include "platform/SingleInstance.h"

#include "utilities/Console.h"

#include <QCoroLocalSocket>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QPointer>

#include <chrono>

namespace {
// One message: the paths as a JSON array on one line; the answer "ok" on one line.
constexpr qint64 maxMessageSize = 1024 * 1024;
constexpr std::chrono::milliseconds readTimeout{5000};

QByteArray encode(const QStringList &paths)
{
    return QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact) + '\n';
}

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

QString SingleInstance::nameFor(const QString &settingsPath)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(settingsPath).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("tessaria-") + QString::fromLatin1(hash.toHex().left(16));
}

bool SingleInstance::handOver(const QString &name, const QStringList &paths)
{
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
