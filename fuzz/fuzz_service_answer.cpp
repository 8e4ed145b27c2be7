// Arbitrary bytes as the body of a service answer, through the envelope and every
// record decoder, as the service client reads them. Refusals are exceptions of the
// decoders' own kinds; anything else (a crash, a sanitizer report) is a finding.
#include "Decoders.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const HttpResult result{200, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), {}};
    try {
        const ServiceAnswer answer = ServiceAnswer::decode(result);
        answer.succeeded();
        answer.message();
        answer.value();
        answer.code();
        try {
            answer.success();
        } catch (const ServiceError &) {
        }
        decodeEveryRecord(answer.object(), [](const auto &) {});
    } catch (const ServiceError &) {
    }
    return 0;
}
