#include "store/RecordLayouts.h"

#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/ReadingLogRecord.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/FieldLayout.h"
#include "store/LocalStore.h"

namespace {

// The type ids are part of the stored data and never change. Each record's field
// numbers are the order of its field table (of its members, for the day's log).
template <typename Registry> void addLayouts(Registry &store)
{
    store.registerLayout(makeRecordLayout<LSResponse>(0));
    store.registerLayout(makeRecordLayout<LSModel>(1));
    store.registerLayout(makeRecordLayout<WohnungResponse>(3));
    store.registerLayout(makeRecordLayout<WohnungModel>(2));
    store.registerLayout(makeRecordLayout<ZaehlerModel>(4));
    store.registerLayout(makeRecordLayout<ZaehlerResponse>(5));
    store.registerLayout(makeRecordLayout<LSZaehlerResponse>(8));
    store.registerLayout(makeRecordLayout<ZaehlerWertModel>(6));
    store.registerLayout(makeRecordLayout<ZaehlerWertResponse>(7));
    store.registerLayout(makeLayout<ReadingLogRecord>(
        9, &ReadingLogRecord::loginname, &ReadingLogRecord::lsNr, &ReadingLogRecord::identZaehler,
        &ReadingLogRecord::datum, &ReadingLogRecord::wert, &ReadingLogRecord::wertInteger, &ReadingLogRecord::isZaehler,
        &ReadingLogRecord::property, &ReadingLogRecord::apartment, &ReadingLogRecord::meterNumber,
        &ReadingLogRecord::state, &ReadingLogRecord::message));
}

// Gives a bare registry the name LocalStore uses.
struct RegistryAdder {
    LayoutRegistry &registry;
    void registerLayout(std::unique_ptr<RecordLayout> layout) { registry.add(std::move(layout)); }
};

} // namespace

void registerRecordLayouts(LocalStore &store)
{
    addLayouts(store);
}

void registerRecordLayouts(LayoutRegistry &registry)
{
    RegistryAdder adder{registry};
    addLayouts(adder);
}
