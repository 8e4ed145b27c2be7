#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QTcpSocket;
class QTimer;

// An answer written straight to the connection, for the faults a well-behaved
// HTTP server cannot play: a body far larger than announced lists, one that never
// ends, or one whose bytes drip in one at a time. Deletes itself when the
// connection closes or the body is out.
class StreamedAnswer : public QObject
{
public:
    struct Shape {
        QByteArray body;        // the answer's own body, sent first
        qint64 fillTo = 0;      // pad the body with list entries up to this length; -1 never ends
        int dripIntervalMs = 0; // > 0: one byte per interval
    };

    // Starts writing the status line, the headers and the body to `socket`.
    static void start(QTcpSocket *socket, int status, const QByteArray &contentType, const Shape &shape);

private:
    StreamedAnswer(QTcpSocket *socket, const Shape &shape);
    void writeMore();
    void dripOne();
    qint64 bodyLength() const;

    QPointer<QTcpSocket> m_socket;
    Shape m_shape;
    qint64 m_sent = 0;
    QTimer *m_drip = nullptr;
};
