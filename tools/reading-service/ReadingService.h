#pragma once

#include "EndpointTable.h"
#include "FaultSwitches.h"
#include "LoggedRequest.h"
#include "ServiceState.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <map>
#include <memory>

class QHttpServer;
class QHttpServerResponder;
class QTcpSocket;

// The reading service on a real HTTP server: the demo talks to it, and every network
// test runs it in-process on a loopback port. It serves the app's endpoints from a data
// file held in memory, checks every request, and plays the faults tests switch on.
class ReadingService : public QObject
{
    Q_OBJECT
public:
    explicit ReadingService(QObject *parent = nullptr);
    ~ReadingService() override;

    // Replaces the data by the file's; on failure keeps the old data and sets error.
    bool loadData(const QString &path, QString *error = nullptr);
    // Answers over HTTPS from now on; call before listen().
    bool setupTls(const QString &certificatePath, const QString &keyPath, QString *error = nullptr);
    // The port listened on, or 0 when listening failed; port 0 picks a free one.
    quint16 listen(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0);
    // "http://127.0.0.1:<port>" (https with TLS), without a trailing slash.
    QUrl baseUrl() const;

    // The client id a login must carry; the build's own by default.
    void setClientId(const QString &clientId);
    // More matching properties than this refuse the property list ("iValue" -10).
    void setListLimit(int limit);
    void setMinVersion(int version);
    void setUploadAccount(const UploadAccount &account);

    // A session as if the user had logged in with the user name; "" for an unknown user.
    QString openSession(const QString &userLogin);
    void expireSession(const QString &sessionId);
    void expireAllSessions();

    // Switches a fault on for one endpoint path ("/LS/Liste") or, with no path, for all.
    void setFault(const Fault &fault, const QString &endpointPath = {});
    void clearFaults();

    // Whether requests are kept for requests() (on by default; a long-running demo turns it off).
    void setKeepsRequests(bool keep) { m_keepsRequests = keep; }
    // Every request received, oldest first; with a path only those to that endpoint.
    QList<LoggedRequest> requests(const QString &endpointPath = {}) const;
    void clearRequests();
    QList<ReceivedUpload> uploads() const { return m_state.uploads; }
    // Forgets the received files (a long run of large uploads would keep them all).
    void clearUploads() { m_state.uploads.clear(); }
    int takeOvers(const QString &propertyNumber) const { return m_state.takeOvers.value(propertyNumber); }
    // How often a save of this meter, date ("dd.MM.yyyy") and value (-1: a deletion) arrived
    // with a valid session, whatever the answer; a fault switched on for the save path that
    // answers without the endpoint (a refusal, a hang) keeps it from counting.
    int receipts(const QString &meter, const QString &date, double value) const
    {
        return m_state.receipts.value(ServiceState::receiptKey(meter, date, value));
    }
    // Every save that arrived, by meter, date and value.
    int receiptsInAll() const;
    // The data as it stands, with every save applied; tests may also change it.
    ServiceData &data() { return m_state.data; }

Q_SIGNALS:
    // Emitted when a request arrives, before it is answered (or left hanging).
    void requestReceived(const QString &endpointPath);

private:
    struct PendingAnswer {
        QPointer<QTcpSocket> socket;
        std::unique_ptr<QHttpServerResponder> responder;
        int status = 200;
        QByteArray contentType;
        QByteArray body;
    };

    void serve(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    quint64 park(QHttpServerResponder &&responder);
    void sendPending(quint64 id);

    ServiceState m_state;
    EndpointTable m_endpoints{m_state};
    FaultSwitches m_faults;
    QList<std::pair<QString, LoggedRequest>> m_requests; // with the endpoint path each went to
    QHttpServer *m_server = nullptr;
    bool m_tls = false;
    bool m_keepsRequests = true;
    std::map<quint64, PendingAnswer> m_pending; // answers held back by a delay or a hang
    quint64 m_nextPendingId = 1;
};
