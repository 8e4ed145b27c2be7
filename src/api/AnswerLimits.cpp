#include "api/AnswerLimits.h"

#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
// What the transport holds for the reply before it is taken: the size of one piece.
constexpr qint64 pieceBytes = 64 * 1024;
} // namespace

AnswerLimits::AnswerLimits(QNetworkReply *reply, qint64 maxBytes, std::optional<std::chrono::milliseconds> deadline,
                           std::optional<std::chrono::milliseconds> stall)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes)
{
    // Without a bound the transport reads ahead as fast as the answer comes, however much.
    reply->setReadBufferSize(pieceBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &AnswerLimits::checkAnnouncedSize);
    connect(reply, &QNetworkReply::readyRead, this, &AnswerLimits::takeArrived);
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
    if (!known)
        return;
    if (announced > m_maxBytes)
        abortAsTooLarge();
    else
        m_body.reserve(announced);
}

void AnswerLimits::takeArrived()
{
    while (m_breach.isEmpty() && m_reply->bytesAvailable() > 0) {
        const qint64 arrived = m_reply->bytesAvailable();
        if (arrived > m_maxBytes - m_body.size()) {
            abortAsTooLarge();
            return;
        }
        // Grown in doubling steps that stop at the limit: the body never asks for more
        // room than the limit, nor moves more than half of it at a time.
        const qint64 needed = m_body.size() + arrived;
        if (needed > m_body.capacity())
            m_body.reserve(std::min(m_maxBytes, std::max<qint64>(needed, 2 * m_body.capacity())));
        m_body.append(m_reply->read(arrived));
    }
}

QByteArray AnswerLimits::takeBody()
{
    takeArrived();
    return std::exchange(m_body, {});
}

void AnswerLimits::abortAsTooLarge()
{
    abortWith(QStringLiteral("Network error: the answer is larger than %1 bytes").arg(m_maxBytes));
}

void AnswerLimits::abortWith(const QString &breach)
{
    if (!m_breach.isEmpty() || m_reply->isFinished())
        return;
    m_breach = breach;
    m_body = {};
    m_reply->abort();
}
