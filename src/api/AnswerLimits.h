#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QNetworkReply;

// Holds one request to the limits every answer keeps: at most `maxBytes` of body (as
// announced by Content-Length or as received so far) and a complete answer within
// `deadline` of the start, however slowly the bytes trickle in. A reply that breaks
// either is aborted at once; `breach()` then says which limit it broke. Lives as a
// child of the reply.
class AnswerLimits : public QObject
{
public:
    AnswerLimits(QNetworkReply *reply, qint64 maxBytes, std::chrono::milliseconds deadline);

    // Empty while the answer stays within its limits; else the transport error to report.
    const QString &breach() const { return m_breach; }

private:
    void checkAnnouncedSize();
    void checkReceived(qint64 received, qint64 total);
    void abortWith(const QString &breach);

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    QString m_breach;
};
