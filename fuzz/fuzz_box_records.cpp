// Arbitrary bytes as an assembled box answer, handed to every box answer decoder (the
// meter lists, the type counts, the manufacturer counts). A decoder refuses a wrong answer
// with its type error; anything else (a crash, a sanitizer report) is a finding.
#include "BoxAnswers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    decodeEveryBoxAnswer(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
