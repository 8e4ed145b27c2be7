#include "api/AnswerLimits.h"

#include <QNetworkReply>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {
// What the transport holds for the reply before it is taken: the size of one piece.
constexpr qint64 pieceBytes = 64 * 1024;
} // namespace

AnswerLimits::AnswerLimits(QNetworkReply *reply, qint64 maxBytes, std::optional<std::chrono::milliseconds> deadline,
                           std::optional<std::chrono::milliseconds> stall)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes), m_deadline(deadline), m_stall(stall)
{
    if (m_stall && m_stall->count() <= 0)
        m_stall.reset();
    // Without a bound the transport reads ahead as fast as the answer comes, however much.
    reply->setReadBufferSize(pieceBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &AnswerLimits::checkAnnouncedSize);
    connect(reply, &QNetworkReply::readyRead, this, &AnswerLimits::takeArrived);
    if (m_stall)
        connect(reply, &QNetworkReply::uploadProgress, this, &AnswerLimits::moved);
    m_clock.start();
    armTimer();
}

// One timer for both limits, set once per request: a byte that moves only notes the
// moment, and the timer, when it fires early for the stall, is set again for the rest.
void AnswerLimits::armTimer()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
    const qint64 now = m_clock.elapsed();
    std::optional<qint64> due;
    if (m_deadline)
        due = m_deadline->count();
    if (m_stall)
        due = std::min(due.value_or(m_lastMove + m_stall->count()), m_lastMove + m_stall->count());
    if (due)
        m_timerId = startTimer(std::chrono::milliseconds(std::max<qint64>(*due - now, 0)));
}

void AnswerLimits::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId)
        return QObject::timerEvent(event);
    if (m_reply->isFinished()) {
        killTimer(std::exchange(m_timerId, 0));
        return;
    }
    const qint64 now = m_clock.elapsed();
    if (m_deadline && now >= m_deadline->count()) {
        abortWith(QStringLiteral("Network error: no complete answer within %1 ms").arg(m_deadline->count()));
    } else if (m_stall && now - m_lastMove >= m_stall->count()) {
        m_stalled = true;
        abortWith(QStringLiteral("Network error: no byte moved within %1 ms").arg(m_stall->count()));
    }
    if (m_breach.isEmpty())
        armTimer();
    else
        killTimer(std::exchange(m_timerId, 0));
}

void AnswerLimits::moved()
{
    m_lastMove = m_clock.elapsed();
}

void AnswerLimits::checkAnnouncedSize()
{
    moved();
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
    if (m_reply->bytesAvailable() > 0)
        moved();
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
