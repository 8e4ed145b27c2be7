// Arbitrary bytes as the text of a scanned login QR code: the login name taken from it
// is always the text's tail after its last "/", never holding a "/".
#include "views/login/bloc/QrLoginPayload.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString scanned = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = qrLoginName(scanned);
    if (name.contains(u'/') || !scanned.endsWith(name))
        std::abort();
    return 0;
}
