// Arbitrary bytes as a sequence of reads from the box's characteristic, split at each
// newline: the pieces are assembled as the link assembles them (not-ready and empty reads
// waited out, base64 pieces decoded, the zero byte ends the answer), and the answer goes to
// every answer decoder; each read is also taken as the scan counter's single value. A piece
// or an answer the decoders refuse ends with BoxAnswerError or JsonTypeError; anything else
// (a crash, a sanitizer report) is a finding.
#include "BoxAnswers.h"
#include "box/BoxAnswerError.h"
#include "box/BoxFraming.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString answer;
    try {
        for (const QByteArray &read : input.split('\n')) {
            try {
                (void)singleBLECallResult(read);
            } catch (const BoxAnswerError &) {
            }
            if (isNotReady(read) || read.isEmpty())
                continue;
            if (isEndOfAnswer(read)) {
                answer += u' ';
                break;
            }
            answer += decodeAnswerPiece(read);
        }
    } catch (const BoxAnswerError &) {
        return 0; // the link drops such an answer
    }
    decodeEveryBoxAnswer(answer.toUtf8());
    return 0;
}
