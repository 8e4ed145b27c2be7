// Arbitrary bytes as a value in the local store, read as every kind the app asks for:
// a damaged value must end in StoreReadError, never in a crash or a sanitizer report.
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/LayoutRegistry.h"
#include "store/RecordLayouts.h"
#include "store/ValueReader.h"

#include <cstddef>
#include <cstdint>

namespace {
const LayoutRegistry &layouts()
{
    static const LayoutRegistry registry = [] {
        LayoutRegistry made;
        registerRecordLayouts(made);
        return made;
    }();
    return registry;
}

template <typename T> void readAs(QByteArrayView bytes)
{
    try {
        ValueReader(bytes, layouts()).read<T>();
    } catch (const StoreReadError &) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        ValueReader(bytes, layouts()).readVariant();
    } catch (const StoreReadError &) {
    }
    readAs<LSResponse>(bytes);
    readAs<WohnungResponse>(bytes);
    readAs<ZaehlerResponse>(bytes);
    readAs<LSZaehlerResponse>(bytes);
    readAs<ZaehlerWertResponse>(bytes);
    readAs<QVariantMap>(bytes);
    readAs<QString>(bytes);
    return 0;
}
