/*
 * Builds one EndpointTable over a shared ServiceState from the four endpoint groups, and sends
 * every HTTP request through serve(). serve logs the request, emits requestReceived, and looks up
 * the fault switched on for the endpoint path. Depending on that fault, it drops the connection,
 * holds the answer, streams it, delays it or writes it at once. Held answers are kept in m_pending
 * under an id that grows with each hold, with the responder moved to the heap; a timer or a
 * disconnect removes them. The setters change the state in place, and setupTls must come before
 * listen.
 */
#include "ReadingService.h"

#include "ListEndpoints.h"
#include "ReadingEndpoints.h"
#include "ServiceDataLoader.h"
#include "SessionEndpoints.h"
#include "StreamedAnswer.h"
#include "UploadEndpoints.h"

#include "BuildConfig.h"

#include <QFile>
#include <QHttpServer>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
const QByteArray jsonType = QByteArrayLiteral("application/json");
const QByteArray htmlType = QByteArrayLiteral("text/html; charset=utf-8");
// Sent in place of the JSON answer when a fault asks for a non-JSON body. The status stays
// whatever the answer or the fault sets.
const QByteArray errorPage =
    QByteArrayLiteral("<html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>");

void write(QHttpServerResponder &responder, int status, const QByteArray &contentType, const QByteArray &body)
{
    // The plain int status is cast to the responder's enum, so fault statuses outside the usual
    // set are passed through as they are.
    responder.write(body, {{QByteArrayLiteral("Content-Type"), contentType}}, QHttpServerResponder::StatusCode(status));
}
} // namespace

ReadingService::ReadingService(QObject *parent) : QObject(parent), m_server(new QHttpServer(this))
{
    // The build's client id is the default, and setClientId replaces it later.
    m_state.clientId = QString::fromLatin1(buildconfig::clientId);
    addSessionEndpoints(m_endpoints, m_state);
    addListEndpoints(m_endpoints, m_state);
    addReadingEndpoints(m_endpoints, m_state);
    addUploadEndpoints(m_endpoints, m_state);
    // Every request goes through one door, so that each gets the same checks and faults.
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        serve(request, std::move(responder));
    });
}

ReadingService::~ReadingService() = default;

bool ReadingService::loadData(const QString &path, QString *error)
{
    // The loader works on a temporary, so a failed load leaves the current data untouched.
    ServiceDataLoader loader;
    std::optional<ServiceData> data = loader.load(path);
    if (!data) {
        if (error)
            *error = loader.error();
        return false;
    }
    // The whole ServiceData is replaced, including minVersion and the upload account. Values set
    // earlier through setMinVersion or setUploadAccount are therefore lost and must be set again
    // after loading.
    m_state.data = std::move(*data);
    return true;
}

bool ReadingService::setupTls(const QString &certificatePath, const QString &keyPath, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QFile certificateFile(certificatePath);
    if (!certificateFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Zertifikat %1 kann nicht gelesen werden.").arg(certificatePath));
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Schlüssel %1 kann nicht gelesen werden.").arg(keyPath));
    const QByteArray keyBytes = keyFile.readAll();
    // The key is tried as RSA first and then as EC, so either kind of PEM key works.
    QSslKey key(keyBytes, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyBytes, QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        return fail(QStringLiteral("Zertifikat oder Schlüssel ist kein gültiges PEM."));
    // m_tls only changes the scheme that baseUrl reports.
    m_server->sslSetup(certificate, key);
    m_tls = true;
    return true;
}

quint16 ReadingService::listen(const QHostAddress &address, quint16 port)
{
    return m_server->listen(address, port);
}

QUrl ReadingService::baseUrl() const
{
    const QList<QTcpServer *> servers = m_server->servers();
    if (servers.isEmpty())
        return {};
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(servers.first()->serverAddress().toString());
    url.setPort(servers.first()->serverPort());
    return url;
}

void ReadingService::setClientId(const QString &clientId)
{
    m_state.clientId = clientId;
}

void ReadingService::setListLimit(int limit)
{
    m_state.listLimit = limit;
}

void ReadingService::setMinVersion(int version)
{
    // This writes into the loaded data, so a later loadData overwrites it.
    m_state.data.minVersion = version;
}

void ReadingService::setUploadAccount(const UploadAccount &account)
{
    m_state.data.upload = account;
}

QString ReadingService::openSession(const QString &userLogin)
{
    const UserRecord *user = m_state.data.userByLogin(userLogin);
    // The lookup compares the login exactly, unlike authenticate, which ignores case.
    return user ? m_state.sessions.open(user->login, user->login) : QString();
}

void ReadingService::expireSession(const QString &sessionId)
{
    m_state.sessions.expire(sessionId);
}

void ReadingService::expireAllSessions()
{
    m_state.sessions.expireAll();
}

void ReadingService::setFault(const Fault &fault, const QString &endpointPath)
{
    m_faults.set(fault, endpointPath);
}

void ReadingService::clearFaults()
{
    m_faults.clear();
}

QList<LoggedRequest> ReadingService::requests(const QString &endpointPath) const
{
    QList<LoggedRequest> list;
    // Entries are compared by the endpoint path stored with them. That is the table's path when
    // one matched, otherwise the raw request path.
    for (const auto &[path, request] : m_requests) {
        if (endpointPath.isEmpty() || path == endpointPath)
            list.append(request);
    }
    return list;
}

int ReadingService::receiptsInAll() const
{
    int all = 0;
    // Sums the counts of every meter, date and value key, refused saves included.
    for (const int count : m_state.receipts)
        all += count;
    return all;
}

void ReadingService::clearRequests()
{
    m_requests.clear();
}

void ReadingService::serve(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    // The encoded path is what the table is searched with and what unknown requests are logged
    // under.
    const QString path = request.url().path(QUrl::FullyEncoded);
    const Endpoint *endpoint = m_endpoints.find(path);
    const QString endpointPath = endpoint ? endpoint->path : path;
    // Logging and the signal come before the fault, so dropped and hanging requests are still
    // recorded.
    if (m_keepsRequests) {
        m_requests.append(
            {endpointPath,
             {methodName(request.method()), path, request.value(QByteArrayLiteral("Content-Type")), request.body()}});
    }
    Q_EMIT requestReceived(endpointPath);

    const Fault fault = m_faults.take(endpointPath).value_or(Fault{});
    if (fault.dropConnection) {
        // Closed once this handler has returned, without a byte of an answer.
        QMetaObject::invokeMethod(responder.socket(), &QAbstractSocket::abort, Qt::QueuedConnection);
        return;
    }
    // A hanging answer is never written. It stays parked until the client disconnects, which
    // erases it.
    if (fault.hang) {
        park(std::move(responder));
        return;
    }

    // A refusal fault skips the endpoint entirely, so the handler's side effects, such as save
    // receipts, do not happen.
    Answer answer = fault.refusal.isEmpty() ? m_endpoints.answer(request, fault.expiredSession)
                                            : Answer{200, QJsonObject{{QStringLiteral("bSuccess"), false},
                                                                      {QStringLiteral("sMessage"), fault.refusal}}};
    // The type change applies to whichever body was chosen, including a fault's refusal body.
    if (!fault.wrongTypeField.isEmpty())
        answer.body = FaultSwitches::withWrongType(answer.body, fault.wrongTypeField, fault.wrongTypeValue);
    // A fault status of 0 keeps the answer's own status.
    const int status = fault.status ? fault.status : answer.status;
    const QByteArray contentType = fault.notJson ? htmlType : jsonType;
    const QByteArray body = fault.notJson ? errorPage : QJsonDocument(answer.body).toJson(QJsonDocument::Compact);

    // Streaming takes precedence, so delayMs is ignored when a body length or drip is set.
    if (fault.bodyBytes != 0 || fault.dripMs > 0) {
        QTcpSocket *socket = responder.socket();
        park(std::move(responder)); // the responder stays unused while the answer streams
        StreamedAnswer::start(socket, status, contentType, {body, fault.bodyBytes, fault.dripMs});
        return;
    }
    if (fault.delayMs <= 0) {
        write(responder, status, contentType, body);
        return;
    }
    // The answer is stored under the id and sent by the timer. The timer is bound to this object,
    // so it does not fire once the service is gone.
    const quint64 id = park(std::move(responder));
    PendingAnswer &pending = m_pending[id];
    pending.status = status;
    pending.contentType = contentType;
    pending.body = body;
    QTimer::singleShot(fault.delayMs, this, [this, id] { sendPending(id); });
}

quint64 ReadingService::park(QHttpServerResponder &&responder)
{
    // Ids start at 1 and only grow, so a late timer can never reach a newer entry through a reused
    // id.
    const quint64 id = m_nextPendingId++;
    QTcpSocket *socket = responder.socket();
    PendingAnswer &pending = m_pending[id];
    pending.socket = socket;
    pending.responder = std::make_unique<QHttpServerResponder>(std::move(responder));
    // A client that gives up takes its held-back answer with it.
    connect(socket, &QAbstractSocket::disconnected, this, [this, id] { m_pending.erase(id); });
    return id;
}

void ReadingService::sendPending(quint64 id)
{
    const auto it = m_pending.find(id);
    // The entry may already be gone because the client disconnected before the delay ran out.
    if (it == m_pending.end())
        return;
    PendingAnswer &pending = it->second;
    // The QPointer turns null if the socket was deleted. The entry is erased whether or not
    // anything was written.
    if (pending.socket && pending.socket->state() == QAbstractSocket::ConnectedState)
        write(*pending.responder, pending.status, pending.contentType, pending.body);
    m_pending.erase(it);
}
