/*
 * Checks the text framing of box commands and answers through free functions: the base64 header
 * built from a command id, the base64 payload of an input, the split of a message into write-sized
 * pieces, and the decoding of single values, answer pieces, end and not-ready markers and leading
 * zeros. Each data-driven slot pairs a _data table with a test that fetches its columns. Rows
 * whose expected text is "error" expect a BoxAnswerError to be thrown instead of a value.
 */
#include "features/bluetooth/link/BoxAnswerError.h"
#include "features/bluetooth/link/BoxFraming.h"

#include <QTest>

// The text form of box commands and answers.
class TestBoxFraming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected header bytes are built from the id. For 21, number(21,16) is "15", giving hex
    // "15000000" + "1500": six bytes with the id at bytes 0 and 4. Every id in the loop is 16 or
    // more, so its hex has two digits. Id 1 is listed on its own because number(1,16) is the
    // single digit "1", which would give an odd-length hex string.
    void header_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("bytes");
        for (const int id : {21, 22, 24, 25, 26, 30, 31, 40, 41, 42, 43})
            QTest::addRow("%d", id) << id
                                    << QByteArray::fromHex(QByteArray::number(id, 16) + "000000" +
                                                           QByteArray::number(id, 16) + "00");
        QTest::newRow("1, padded to two digits") << 1 << QByteArray::fromHex("010000000100");
        QTest::newRow("255") << 255 << QByteArray::fromHex("ff000000ff00");
    }

    void header()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, bytes);
        // Six bytes are a multiple of three, so base64 gives exactly 8 characters with no '='
        // padding. Decoding them back must give the table's bytes.
        const QString header = convertIdToHex(id);
        QCOMPARE(header.size(), 8);
        QVERIFY(!header.contains(u'='));
        QCOMPARE(QByteArray::fromBase64(header.toLatin1()), bytes);
    }

    void knownHeaders()
    {
        // Fixed strings pin the exact text for three ids, apart from the computed byte table.
        QCOMPARE(convertIdToHex(31), QStringLiteral("HwAAAB8A"));
        QCOMPARE(convertIdToHex(30), QStringLiteral("HgAAAB4A"));
        QCOMPARE(convertIdToHex(25), QStringLiteral("GQAAABkA"));
    }

    void payload_data()
    {
        // The payload is the base64 of the input's UTF-8 bytes. An empty input stays empty, and
        // the 8 bytes of "12345678" end in one '='.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("payload");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("digits") << "12345678"
                                << "MTIzNDU2Nzg=";
        // The expectation is built from explicit UTF-8 bytes so that it does not depend on how the
        // source file is encoded.
        QTest::newRow("non-ASCII as UTF-8") << "Flur ä" << QString::fromLatin1(QByteArray("Flur \xc3\xa4").toBase64());
        QTest::newRow("note with comma") << "12345678,Flur links"
                                         << "MTIzNDU2NzgsRmx1ciBsaW5rcw==";
    }

    void payload()
    {
        QFETCH(QString, input);
        QFETCH(QString, payload);
        QCOMPARE(inputFormatieren(input), payload);
    }

    void chunks_data()
    {
        // Every piece is unit characters long except the last, which holds the rest: 500 =
        // 240+240+20 and 241 = 240+1. A length of 0 gives no piece at all, not one empty piece.
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("500 in 240/240/20") << 500 << 240 << QList<int>{240, 240, 20};
        QTest::newRow("241 in 240/1") << 241 << 240 << QList<int>{240, 1};
        QTest::newRow("240 in one") << 240 << 240 << QList<int>{240};
        QTest::newRow("8 in one") << 8 << 240 << QList<int>{8};
        QTest::newRow("empty in none") << 0 << 240 << QList<int>{};
        QTest::newRow("a box that granted 20") << 50 << 20 << QList<int>{20, 20, 10};
    }

    void chunks()
    {
        QFETCH(int, length);
        QFETCH(int, unit);
        QFETCH(QList<int>, sizes);
        QString message;
        // The message cycles through A to Z, so the joined pieces equal it only if no character
        // was lost, repeated or moved.
        for (int i = 0; i < length; ++i)
            message += QChar(u'A' + i % 26);
        const QStringList pieces = splitStringByLength(message, unit);
        QList<int> got;
        for (const QString &piece : pieces)
            got << int(piece.size());
        QCOMPARE(got, sizes);
        QCOMPARE(pieces.join(QString()), message);
    }

    void singleValue_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QString>("result"); // "error" for an unreadable value
        QTest::newRow("Kg== is 42") << QByteArray("Kg==") << "42";
        // The not-ready marker, a lone byte 1 and the lone end byte are all read as "-1" rather
        // than as errors.
        QTest::newRow("not ready") << QByteArray("#") << "-1";
        QTest::newRow("code 1") << QByteArray("\x01", 1) << "-1";
        QTest::newRow("end byte") << QByteArray("\0", 1) << "-1";
        QTest::newRow("first byte of several") << QByteArray("/wA=") << "255";
        // These three rows must throw: text that is not base64, input that decodes to nothing, and
        // bytes that are not UTF-8.
        QTest::newRow("not base64") << QByteArray("K*==") << "error";
        QTest::newRow("empty after decoding") << QByteArray("") << "error";
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe") << "error";
    }

    void singleValue()
    {
        QFETCH(QByteArray, read);
        QFETCH(QString, result);
        if (result == QLatin1StringView("error")) {
            QVERIFY_THROWS_EXCEPTION(BoxAnswerError, singleBLECallResult(read));
            // Returning here keeps the QCOMPARE below from calling the function a second time on
            // input that throws.
            return;
        }
        QCOMPARE(singleBLECallResult(read), result);
    }

    void answerPiece_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QString>("piece"); // "error" for an unreadable piece
        QTest::newRow("[]") << QByteArray("W10=") << "[]";
        QTest::newRow("UTF-8") << QByteArray("w6Q=") << "ä";
        // Two zero bytes are not the end marker (see endAndNotReady), so they are decoded as a
        // piece, and that fails.
        QTest::newRow("two zero bytes are a piece, and not base64") << QByteArray("\0\0", 2) << "error";
        QTest::newRow("not base64") << QByteArray("W1*=") << "error";
        QTest::newRow("not UTF-8") << QByteArray("/w==") << "error";
    }

    void answerPiece()
    {
        QFETCH(QByteArray, read);
        QFETCH(QString, piece);
        if (piece == QLatin1StringView("error")) {
            QVERIFY_THROWS_EXCEPTION(BoxAnswerError, decodeAnswerPiece(read));
            return;
        }
        QCOMPARE(decodeAnswerPiece(read), piece);
    }

    void endAndNotReady()
    {
        // The markers match whole reads only: exactly one zero byte is the end and exactly "#"
        // means not ready. The doubled forms are neither.
        QVERIFY(isEndOfAnswer(QByteArray(1, '\0')));
        QVERIFY(!isEndOfAnswer(QByteArray(2, '\0')));
        QVERIFY(isNotReady("#"));
        QVERIFY(!isNotReady("##"));
    }

    void leadingZeros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("000") << "000"
                             << "0";
        QTest::newRow("0") << "0"
                           << "0";
        QTest::newRow("00123") << "00123"
                               << "123";
        // The rows expect non-digits to be dropped before zeros are stripped, so "AB0012" gives
        // "12" and "0a0b1c0" gives "10". An all-zero text leaves one "0", and an empty text stays
        // empty.
        QTest::newRow("AB0012") << "AB0012"
                                << "12";
        QTest::newRow("letters inside") << "0a0b1c0"
                                        << "10";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no zeros") << "1200"
                                  << "1200";
    }

    void leadingZeros()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QCOMPARE(removeLeadingZeros(text), number);
    }
};

QTEST_GUILESS_MAIN(TestBoxFraming)
#include "tst_BoxFraming.moc"
