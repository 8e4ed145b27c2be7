#include "api/HttpClient.h"

#include "api/AnswerLimits.h"
#include "api/RequestLimits.h"
#include "api/UploadControl.h"
#include "utilities/ResumeOnce.h"
#include "utilities/ServiceConfig.h"

#include <QFile>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>

namespace {

std::chrono::milliseconds g_transferTimeout{30'000};

// Deletes the reply when the request is done, unless its manager already took it down.
class ReplyOwner
{
public:
    explicit ReplyOwner(QNetworkReply *reply) : m_reply(reply) {}
    ~ReplyOwner()
    {
        if (m_reply)
            m_reply->deleteLater();
    }
    ReplyOwner(const ReplyOwner &) = delete;
    ReplyOwner &operator=(const ReplyOwner &) = delete;
    bool alive() const { return !m_reply.isNull(); }

private:
    QPointer<QNetworkReply> m_reply;
};

// Whether the reply is the service's answer: a status line arrived and the reply ended
// without a transport failure. Qt reports an HTTP error status as an error of its own
// (403 as ContentAccessDenied, 400 and 418 as ProtocolInvalidOperationError, 5xx as
// server errors); each of these is still a complete answer whose body the caller reads.
bool isAnswer(QNetworkReply::NetworkError error, const QVariant &status)
{
    if (!status.isValid())
        return false;
    const int code = int(error);
    return error == QNetworkReply::NoError || error == QNetworkReply::ProtocolInvalidOperationError ||
           (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

QString describe(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return QStringLiteral("Network error: no answer within %1 ms").arg(g_transferTimeout.count());
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(int(error));
    return QStringLiteral("Network error: %1").arg(QString::fromLatin1(name ? name : "UnknownNetworkError"));
}

// Waits for the end of a reply: its answer, or its destruction unfinished (its manager
// went down first, which emits no "finished"). A caller is never left waiting for ever.
class ReplyEnd
{
public:
    explicit ReplyEnd(QNetworkReply *reply) : m_reply(reply) {}

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> caller)
    {
        // Whichever comes first resumes; a reply that finishes is destroyed later on.
        const auto resume = resumeOnce(caller);
        QObject::connect(m_reply, &QNetworkReply::finished, resume);
        QObject::connect(m_reply, &QObject::destroyed, resume);
    }
    QNetworkReply *await_resume() const noexcept { return m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
};

} // namespace

HttpClient::HttpClient(QNetworkAccessManager &network) : m_network(network)
{
}

void HttpClient::setTransferTimeout(std::chrono::milliseconds timeout)
{
    g_transferTimeout = timeout;
}

std::chrono::milliseconds HttpClient::transferTimeout()
{
    return g_transferTimeout;
}

QNetworkRequest HttpClient::makeRequest(const QUrl &url, const QByteArray &contentType) const
{
    QNetworkRequest request(url);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // No transfer time-out of the transport's own: it restarts its timer through the event
    // loop at each step of every request. AnswerLimits watches for a stall instead.
    return request;
}

namespace {
// Nothing leaves over plain http to a host off this machine, whatever address was configured.
const QString refusedScheme = QStringLiteral("Network error: plain http is allowed only to a loopback host");
const QString aborted = QStringLiteral("Network error: the request was aborted");
constexpr char closedDown[] = "tessariaClosedDown";

bool isClosedDown(const QNetworkAccessManager &network)
{
    return network.property(closedDown).toBool();
}
} // namespace

// The failure of a request that must not start, if it must not.
std::optional<HttpResult> HttpClient::refused(const QUrl &url) const
{
    if (!serviceconfig::isAllowedServiceUrl(url))
        return HttpResult{0, {}, refusedScheme};
    if (isClosedDown(m_network))
        return HttpResult{0, {}, aborted};
    return std::nullopt;
}

void HttpClient::closeDown(QNetworkAccessManager &network)
{
    network.setProperty(closedDown, true);
    qDeleteAll(network.findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly));
}

QCoro::Task<HttpResult> HttpClient::post(QUrl url, OrderedMap body, std::function<void()> onceSent)
{
    if (const std::optional<HttpResult> refusal = refused(url))
        co_return *refusal;
    const QNetworkRequest request = makeRequest(url, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = m_network.post(request, body.toJson());
    if (onceSent) {
        // The body reaches the transport through this thread: its last piece is the moment.
        // A request the transport sends again uploads its body again; the call comes once.
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                         [onceSent = std::move(onceSent)](qint64 sent, qint64 total) mutable {
                             if (onceSent && total > 0 && sent == total)
                                 std::exchange(onceSent, nullptr)();
                         });
    }
    co_return co_await finish(reply);
}

QCoro::Task<HttpResult> HttpClient::get(QUrl url)
{
    if (const std::optional<HttpResult> refusal = refused(url))
        co_return *refusal;
    co_return co_await finish(m_network.get(makeRequest(url, {})));
}

QCoro::Task<HttpResult> HttpClient::uploadFile(QUrl url, QString filePath, std::shared_ptr<UploadControl> control)
{
    if (!control)
        control = std::make_shared<UploadControl>();
    if (const std::optional<HttpResult> refusal = refused(url)) {
        control->setBreak(UploadControl::Break::ConnectionFailed);
        co_return *refusal;
    }
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        control->setBreak(UploadControl::Break::FileUnreadable);
        co_return HttpResult{0, {}, QStringLiteral("File error: the file cannot be read")};
    }
    if (control->isCancelled()) {
        control->setBreak(UploadControl::Break::Cancelled);
        co_return HttpResult{0, {}, aborted};
    }
    QNetworkRequest request = makeRequest(url, QByteArrayLiteral("application/octet-stream"));
    QNetworkReply *reply = m_network.post(request, file.get());
    file.release()->setParent(reply); // the file is read while the request runs
    control->attach(reply);
    if (control->onProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, control->onProgress);
    const HttpResult result = co_await finish(reply, control.get());
    if (control->isCancelled())
        control->setBreak(UploadControl::Break::Cancelled);
    else if (result.failed() && control->breakage() == UploadControl::Break::None)
        control->setBreak(UploadControl::Break::ConnectionFailed);
    co_return result;
}

QCoro::Task<HttpResult> HttpClient::finish(QNetworkReply *started, UploadControl *upload)
{
    const ReplyOwner owner(started);
    const QPointer<AnswerLimits> limits =
        new AnswerLimits(started, requestlimits::maxAnswerBytes(),
                         upload ? std::nullopt : std::optional(requestlimits::deadline()), g_transferTimeout);
    ReplyEnd end(started);
    QNetworkReply *reply = co_await end;
    if (!reply || !owner.alive() || (upload && upload->isCancelled()))
        co_return HttpResult{0, {}, aborted};
    if (limits && !limits->breach().isEmpty()) {
        if (upload && limits->stalled())
            upload->setBreak(UploadControl::Break::Stalled);
        // A request that is no upload and stalls has simply had no answer.
        if (!upload && limits->stalled())
            co_return HttpResult{0, {}, describe(QNetworkReply::TimeoutError)};
        co_return HttpResult{0, {}, limits->breach()};
    }

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!isAnswer(error, status))
        co_return HttpResult{0, {}, describe(error)};
    co_return HttpResult{status.toInt(), limits ? limits->takeBody() : reply->readAll(), {}};
}
