#include "api/AnswerLimits.h"

#include <QNetworkReply>
#include <QTimer>

AnswerLimits::AnswerLimits(QNetworkReply *reply, qint64 maxBytes, std::optional<std::chrono::milliseconds> deadline,
                           std::optional<std::chrono::milliseconds> stall)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, &AnswerLimits::checkAnnouncedSize);
    connect(reply, &QNetworkReply::downloadProgress, this, &AnswerLimits::checkReceived);
    if (deadline) {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, deadline] {
            abortWith(QStringLiteral("Network error: no complete answer within %1 ms").arg(deadline->count()));
        });
        timer->start(*deadline);
    }
    if (stall) {
        auto *idle = new QTimer(this);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this, stall] {
            m_stalled = true;
            abortWith(QStringLiteral("Network error: no byte moved within %1 ms").arg(stall->count()));
        });
        const auto moved = [idle, stall] { idle->start(*stall); };
        connect(reply, &QNetworkReply::uploadProgress, idle, moved);
        connect(reply, &QNetworkReply::downloadProgress, idle, moved);
        connect(reply, &QNetworkReply::metaDataChanged, idle, moved);
        idle->start(*stall);
    }
}

void AnswerLimits::checkAnnouncedSize()
{
    bool known = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known)
        checkReceived(0, announced);
}

void AnswerLimits::checkReceived(qint64 received, qint64 total)
{
    if (received > m_maxBytes || total > m_maxBytes)
        abortWith(QStringLiteral("Network error: the answer is larger than %1 bytes").arg(m_maxBytes));
}

void AnswerLimits::abortWith(const QString &breach)
{
    if (!m_breach.isEmpty() || m_reply->isFinished())
        return;
    m_breach = breach;
    m_reply->abort();
}
