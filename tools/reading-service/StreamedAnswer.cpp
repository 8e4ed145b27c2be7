#include "StreamedAnswer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
// Keeps this much queued on the socket, so that an endless body costs the service no memory.
constexpr qint64 queuedBytes = 256 * 1024;
// A property record, repeated as the filler of a huge or endless list.
const QByteArray fillerEntry =
    QByteArrayLiteral(R"({"Nr":"9999","Ident":"LS-9999","Strasse":"Fuellstrasse 1","PLZ":"00000","Ort":"Nirgendwo"},)");
} // namespace

void StreamedAnswer::start(QTcpSocket *socket, int status, const QByteArray &contentType, const Shape &shape)
{
    auto *answer = new StreamedAnswer(socket, shape);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Fault\r\nContent-Type: " + contentType +
                      "\r\nConnection: close\r\n";
    if (shape.fillTo >= 0)
        head += "Content-Length: " + QByteArray::number(answer->bodyLength()) + "\r\n";
    socket->write(head + "\r\n");
    if (shape.dripIntervalMs > 0)
        answer->m_drip->start(shape.dripIntervalMs);
    else
        answer->writeMore();
}

StreamedAnswer::StreamedAnswer(QTcpSocket *socket, const Shape &shape)
    : QObject(socket), m_socket(socket), m_shape(shape)
{
    // A huge body opens a list that the filler goes on; the answer's own body is dropped.
    if (m_shape.fillTo != 0)
        m_shape.body = QByteArrayLiteral(R"({"bSuccess":true,"LS":[)");
    connect(socket, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
    if (shape.dripIntervalMs > 0) {
        m_drip = new QTimer(this);
        connect(m_drip, &QTimer::timeout, this, &StreamedAnswer::dripOne);
    } else {
        connect(socket, &QIODevice::bytesWritten, this, &StreamedAnswer::writeMore);
    }
}

qint64 StreamedAnswer::bodyLength() const
{
    return m_shape.fillTo > 0 ? m_shape.fillTo : m_shape.body.size();
}

void StreamedAnswer::writeMore()
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    while (m_socket->bytesToWrite() < queuedBytes) {
        const bool endless = m_shape.fillTo < 0;
        if (!endless && m_sent >= bodyLength()) {
            m_socket->disconnectFromHost();
            return;
        }
        QByteArray chunk = m_sent < m_shape.body.size() ? m_shape.body.mid(m_sent) : fillerEntry.repeated(512);
        if (!endless)
            chunk.truncate(bodyLength() - m_sent);
        m_sent += m_socket->write(chunk);
    }
}

void StreamedAnswer::dripOne()
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState || m_sent >= m_shape.body.size()) {
        m_drip->stop();
        return;
    }
    m_sent += m_socket->write(m_shape.body.mid(m_sent, 1));
}
