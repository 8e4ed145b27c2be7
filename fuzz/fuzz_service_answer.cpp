// Arbitrary bytes as the body of a service answer, parsed as the service client parses
// it and handed to every record decoder. A decoder refuses a wrong answer with its type
// error; anything else (a crash, a sanitizer report) is a finding.
#include "Decoders.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (document.isObject())
        decodeEveryRecord(document.object(), [](const auto &) {});
    return 0;
}
