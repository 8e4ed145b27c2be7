#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QNetworkReply;

// The caller's hold on one upload to the service: progress as the body goes out, a way
// to stop it, and, when it ends without an answer, what broke. The caller makes it and
// keeps it (shared) while the upload runs; the transport and the service client fill it.
class UploadControl
{
public:
    enum class Break {
        None,             // an answer came (accepted or refused)
        FileUnreadable,   // the file could not be opened: nothing was sent
        Stalled,          // no byte moved, either way, for the stall time
        ConnectionFailed, // the connection failed or broke off
        AnswerUnreadable, // an answer came, but not one the client understands
        Cancelled,        // the caller stopped it
    };

    // Called as the body goes out: bytes sent and the total (-1 when unknown).
    std::function<void(qint64 sent, qint64 total)> onProgress;

    // Stops the upload: a running request is aborted, one not started is not sent.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

    Break breakage() const { return m_break; }
    void setBreak(Break breakage) { m_break = breakage; }
    // The service's message when it refused the file (its answer's "sMessage").
    const QString &refusal() const { return m_refusal; }
    void setRefusal(const QString &message) { m_refusal = message; }
    // The request now running, so that cancel() can reach it.
    void attach(QNetworkReply *reply);

private:
    QString m_refusal;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelled = false;
    Break m_break = Break::None;
};
