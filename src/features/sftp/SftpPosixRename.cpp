/*
 * Sends the posix-rename extension as a raw SFTP request on the session's channel and reads the
 * status reply by hand, with a time limit on each read. Any write failure, read time-out,
 * out-of-range length, or reply of another type or id counts as a lost connection. Only the
 * reply's status code tells a rename from a refusal.
 */
#include "features/sftp/SftpPosixRename.h"

#include <QtEndian>

#include <libssh/libssh.h>

namespace {

// A reply claiming more than this is taken as a broken stream and is never allocated.
constexpr quint32 maxReplyLength = 64 * 1024;

void appendUint32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendString(QByteArray &out, const QByteArray &text)
{
    appendUint32(out, quint32(text.size()));
    out += text;
}

quint32 uint32At(const QByteArray &bytes, qsizetype offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

bool writeAll(ssh_channel channel, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const int sent = ssh_channel_write(channel, bytes.constData() + written, uint32_t(bytes.size() - written));
        // ssh_channel_write may take only part of the buffer; the loop sends the rest.
        if (sent <= 0)
            return false;
        written += sent;
    }
    return true;
}

bool readExactly(ssh_channel channel, char *into, quint32 size, int timeoutMs)
{
    quint32 received = 0;
    while (received < size) {
        const int read = ssh_channel_read_timeout(channel, into + received, size - received, 0, timeoutMs);
        if (read <= 0) // 0: nothing within the time, or the end of the channel
            return false;
        received += quint32(read);
    }
    return true;
}

} // namespace

PosixRenameOutcome sftpPosixRename(sftp_session sftp, const QByteArray &from, const QByteArray &to, int timeoutMs)
{
    // SSH_FXP_EXTENDED: id, the request's name, then its own fields (OpenSSH's PROTOCOL, 4.3).
    const quint32 id = ++sftp->id_counter;
    QByteArray payload;
    payload.append(char(SSH_FXP_EXTENDED));
    appendUint32(payload, id);
    appendString(payload, QByteArrayLiteral("posix-rename@openssh.com"));
    appendString(payload, from);
    appendString(payload, to);
    // Example: with from "a.part" and to "a", the payload is 1 + 4 + (4+24) + (4+6) + (4+1) = 48
    // bytes, and the packet is 52 bytes with its length prefix.
    QByteArray packet;
    appendUint32(packet, quint32(payload.size()));
    packet += payload;
    if (!writeAll(sftp->channel, packet))
        return PosixRenameOutcome::ConnectionLost;

    // The answer is one SSH_FXP_STATUS packet: type, id, status code, message, language.
    QByteArray length(4, Qt::Uninitialized);
    if (!readExactly(sftp->channel, length.data(), 4, timeoutMs))
        return PosixRenameOutcome::ConnectionLost;
    const quint32 replyLength = uint32At(length, 0);
    // Nine bytes are the least a status reply holds: the type, the id and the status code.
    if (replyLength < 9 || replyLength > maxReplyLength)
        return PosixRenameOutcome::ConnectionLost;
    QByteArray reply(qsizetype(replyLength), Qt::Uninitialized);
    if (!readExactly(sftp->channel, reply.data(), replyLength, timeoutMs))
        return PosixRenameOutcome::ConnectionLost;
    if (quint8(reply.at(0)) != SSH_FXP_STATUS || uint32At(reply, 1) != id)
        return PosixRenameOutcome::ConnectionLost;
    // The status code sits after the type byte and the id, at offset 5.
    return uint32At(reply, 5) == SSH_FX_OK ? PosixRenameOutcome::Renamed : PosixRenameOutcome::Refused;
}
