#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>

class QNetworkReply;

// Holds one request to the limits every answer keeps, and takes its body in as it
// arrives: at most `maxBytes` of body (as announced by Content-Length or as received so
// far) and a complete answer within `deadline` of the start, however slowly the bytes
// trickle in. The transport hands the body over in small pieces and holds back the rest
// until they are taken, so that no more than the limit (and one piece) is ever held in
// memory, however fast an endless answer streams in. A reply that breaks either limit
// is aborted at once; `breach()` then says which limit it broke. Lives as a child of
// the reply.
class AnswerLimits : public QObject
{
public:
    AnswerLimits(QNetworkReply *reply, qint64 maxBytes, std::chrono::milliseconds deadline);

    // Empty while the answer stays within its limits; else the transport error to report.
    const QString &breach() const { return m_breach; }
    // The whole body of a finished reply (once: it is handed over, not copied).
    QByteArray takeBody();

private:
    void checkAnnouncedSize();
    void takeArrived();
    void abortWith(const QString &breach);
    void abortAsTooLarge();

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    QString m_breach;
    QByteArray m_body;
};
