/*
 * Builds the text of box commands and reads the box's answers. A command id becomes a base64
 * header, and the input becomes base64 of its UTF-8 bytes. The message is then cut into chunks.
 * Each answer piece read back is checked for the not-ready and end marks before it is decoded from
 * base64 and then UTF-8. A piece that fails either decoding throws BoxAnswerError, so a garbled
 * piece stops the read instead of giving wrong text.
 */
#include "features/bluetooth/link/BoxFraming.h"

#include "features/bluetooth/link/BoxAnswerError.h"

#include <QRegularExpression>
#include <QStringDecoder>

QString convertIdToHex(int id)
{
    // Example: id 5 gives "05", so the digits are "05000000" + "0500", the six bytes 05 00 00 00
    // 05 00, which base64 turns into 8 characters.
    const QString hex = QString::number(id, 16).rightJustified(2, u'0');
    const QString digits = hex.leftJustified(8, u'0') + hex.leftJustified(4, u'0');
    return QString::fromLatin1(QByteArray::fromHex(digits.toLatin1()).toBase64());
}

QString inputFormatieren(const QString &input)
{
    return QString::fromLatin1(input.toUtf8().toBase64());
}

QStringList splitStringByLength(const QString &message, int chunkLength)
{
    QStringList chunks;
    for (qsizetype start = 0; start < message.size(); start += chunkLength)
        chunks.append(message.mid(start, chunkLength));
    return chunks;
}

bool isNotReady(const QByteArray &value)
{
    return value == "#";
}

bool isEndOfAnswer(const QByteArray &value)
{
    return value.size() == 1 && value[0] == '\0';
}

namespace {

QByteArray fromBase64(const QByteArray &value)
{
    const auto decoded = QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw BoxAnswerError("answer piece is not base64: " + QString::fromLatin1(value).toStdString());
    return *decoded;
}

QString fromUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw BoxAnswerError("answer piece is not UTF-8");
    return text;
}

} // namespace

QString decodeAnswerPiece(const QByteArray &value)
{
    return fromUtf8(fromBase64(value));
}

QString singleBLECallResult(const QByteArray &value)
{
    const QString text = fromUtf8(value);
    // The not-ready and end checks come before base64 decoding because "#" and a zero byte are not
    // base64 and would make fromBase64 throw.
    if (isNotReady(value) || text == QChar(1) || isEndOfAnswer(value))
        return QStringLiteral("-1");
    const QByteArray decoded = fromBase64(value);
    if (decoded.isEmpty())
        throw BoxAnswerError("scan counter answer is empty");
    return QString::number(quint8(decoded[0]));
}

QString removeLeadingZeros(const QString &text)
{
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]+"));
    QString digits = text;
    digits.remove(letters);
    qsizetype zeros = 0;
    // The loop stops one short of the end, so "000" keeps a single "0"; "AB00120" loses its
    // letters and zeros and becomes "120".
    while (zeros < digits.size() - 1 && digits[zeros] == u'0')
        ++zeros;
    return digits.mid(zeros);
}
