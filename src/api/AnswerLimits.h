#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkReply;

// Holds one request to the limits every answer keeps, and takes its body in as it
// arrives: at most `maxBytes` of body (as announced by Content-Length or as received so
// far) and, when a deadline is given, a complete answer within `deadline` of the start,
// however slowly the bytes trickle in. When a stall time is given, no more than that may
// pass without a byte moving either way (an upload's body going out, or the answer coming
// in). The transport hands the body over in small pieces and holds back the rest until
// they are taken, so that no more than the limit (and one piece) is ever held in memory,
// however fast an endless answer streams in. A reply that breaks a limit is aborted at
// once; `breach()` then says which limit it broke. Lives as a child of the reply.
class AnswerLimits : public QObject
{
public:
    AnswerLimits(QNetworkReply *reply, qint64 maxBytes, std::optional<std::chrono::milliseconds> deadline,
                 std::optional<std::chrono::milliseconds> stall = std::nullopt);

    // Empty while the answer stays within its limits; else the transport error to report.
    const QString &breach() const { return m_breach; }
    // The whole body of a finished reply (once: it is handed over, not copied).
    QByteArray takeBody();
    // The reply was aborted because nothing moved for the stall time.
    bool stalled() const { return m_stalled; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void checkAnnouncedSize();
    void takeArrived();
    void moved();
    // Sets the one timer of the request to the nearer of its deadline and its stall time.
    void armTimer();
    void abortWith(const QString &breach);
    void abortAsTooLarge();

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    std::optional<std::chrono::milliseconds> m_deadline;
    std::optional<std::chrono::milliseconds> m_stall;
    QElapsedTimer m_clock; // since the start of the request
    qint64 m_lastMove = 0; // when a byte last moved, on m_clock
    int m_timerId = 0;
    QString m_breach;
    QByteArray m_body;
    bool m_stalled = false;
};
