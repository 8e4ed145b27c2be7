#pragma once

#include "api/OrderedMap.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QIODevice;

class UploadControl;

// The outcome of one request: the status code and body of the answer, or,
// when no complete answer arrived, a transport error. A time-out is a
// transport error. The error text never holds the URL or the body.
struct HttpResult {
    int statusCode = 0;
    QByteArray body;
    QString transportError;

    bool failed() const { return !transportError.isEmpty(); }
};

// The app's HTTP transport to the reading service. Sends only the header
// "Content-Type" of its own, follows redirects only within the same origin,
// verifies every certificate and gives up on a transfer that stalls longer
// than the transfer time-out, and on an answer beyond the limits of
// RequestLimits.h (size, overall deadline). An upload has no overall deadline:
// however long a big file takes, it only must not stall.
class HttpClient
{
public:
    explicit HttpClient(QNetworkAccessManager &network);

    // POST with the map encoded as JSON, keys in their order. `onceSent` (optional) is
    // called once, when the whole body has gone out, while the answer is on its way.
    QCoro::Task<HttpResult> post(QUrl url, OrderedMap body, std::function<void()> onceSent = {});
    // GET without a body.
    QCoro::Task<HttpResult> get(QUrl url);
    // POST streaming the file from disk as the body ("application/octet-stream").
    // A file that cannot be opened fails before anything is sent. Fails once no byte
    // has moved for the transfer time-out, before or after the last byte of the body.
    // `control` (optional) follows and stops it, and learns what broke.
    QCoro::Task<HttpResult> uploadFile(QUrl url, QString filePath, std::shared_ptr<UploadControl> control = {});

    // Ends every request of the manager for its caller, as aborted, and refuses new ones;
    // for the manager's owner, before everything the callers go on to use goes down.
    static void closeDown(QNetworkAccessManager &network);

    // Applies to every request started afterwards, by every client.
    static void setTransferTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds transferTimeout();

private:
    QNetworkRequest makeRequest(const QUrl &url, const QByteArray &contentType) const;
    std::optional<HttpResult> refused(const QUrl &url) const;
    // `upload`: the reply carries an upload, held to the stall time but to no deadline.
    static QCoro::Task<HttpResult> finish(QNetworkReply *reply, UploadControl *upload = nullptr);

    QNetworkAccessManager &m_network;
};
