#include "store/RecordLayouts.h"

#include "store/FieldLayout.h"
#include "store/LocalStore.h"
#include "records/LSResponse.h"
#include "records/WohnungResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"

namespace {

// The type ids are part of the stored data and never change. The fields of each
// layout are listed in field-number order: the first is field 0.
template <typename Registry>
void addLayouts(Registry &store)
{
    store.registerLayout(makeLayout<LSResponse>(0, &LSResponse::ls, &LSResponse::info));
    store.registerLayout(makeLayout<LSModel>(1, &LSModel::abrBis, &LSModel::abrVon, &LSModel::ident, &LSModel::nr,
                                             &LSModel::ort, &LSModel::plz, &LSModel::strasse, &LSModel::hatBoxDP,
                                             &LSModel::status, &LSModel::hatZaehlerLS));
    store.registerLayout(makeLayout<WohnungResponse>(3, &WohnungResponse::wohnung, &WohnungResponse::info));
    store.registerLayout(makeLayout<WohnungModel>(2, &WohnungModel::ident, &WohnungModel::nr, &WohnungModel::lage,
                                                  &WohnungModel::ort, &WohnungModel::plz, &WohnungModel::strasse,
                                                  &WohnungModel::status, &WohnungModel::nutzer));
    store.registerLayout(makeLayout<ZaehlerModel>(
        4, &ZaehlerModel::alt, &ZaehlerModel::eichjahr, &ZaehlerModel::ident, &ZaehlerModel::identTyp,
        &ZaehlerModel::identWohnung, &ZaehlerModel::zaehlerImport, &ZaehlerModel::kWert, &ZaehlerModel::neu,
        &ZaehlerModel::nr, &ZaehlerModel::raum, &ZaehlerModel::typ, &ZaehlerModel::zNr, &ZaehlerModel::datum,
        &ZaehlerModel::status));
    store.registerLayout(makeLayout<ZaehlerResponse>(5, &ZaehlerResponse::zaehler, &ZaehlerResponse::info));
    store.registerLayout(makeLayout<LSZaehlerResponse>(8, &LSZaehlerResponse::zaehler, &LSZaehlerResponse::info));
    store.registerLayout(makeLayout<ZaehlerWertModel>(6, &ZaehlerWertModel::date, &ZaehlerWertModel::zWert));
    store.registerLayout(
        makeLayout<ZaehlerWertResponse>(7, &ZaehlerWertResponse::zwList, &ZaehlerWertResponse::info));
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
