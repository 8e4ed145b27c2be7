#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text form of box commands and answers. A command is a header of the
// command id and the input, both base64; it goes to the box in chunks, closed
// by a "#". Answers come back as base64 pieces, closed by a single zero byte.

// The 8-character base64 header of a command id: the bytes id, 0, 0, 0, id, 0 for ids below 256.
QString convertIdToHex(int id);

// The input as base64 of its UTF-8 bytes; empty for an empty input.
QString inputFormatieren(const QString &input);

// The message cut into pieces of `chunkLength` characters; the last holds the rest.
QStringList splitStringByLength(const QString &message, int chunkLength);

// Whether a read value is the box's "not ready yet" answer.
bool isNotReady(const QByteArray &value);
// Whether a read value is the single zero byte that ends an answer.
bool isEndOfAnswer(const QByteArray &value);

// One answer piece decoded from base64 and then UTF-8; throws BoxAnswerError when it is neither.
QString decodeAnswerPiece(const QByteArray &value);

// The scan counter's single-value answer: the first decoded byte as decimal
// text, or "-1" for "not ready", the byte 1 and the end byte. Throws BoxAnswerError.
QString singleBLECallResult(const QByteArray &value);

// The digits of a scanned meter number: letters removed, then leading zeros
// while at least one character stays.
QString removeLeadingZeros(const QString &text);
