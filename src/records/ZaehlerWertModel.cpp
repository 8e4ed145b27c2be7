#include "records/ZaehlerWertModel.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

ZaehlerWertModel::ZaehlerWertModel(std::optional<QString> date, std::optional<double> zWert)
    : date(std::move(date)), zWert(zWert)
{
}

ZaehlerWertModel ZaehlerWertModel::fromJson(const QJsonObject &json)
{
    const JsonReader read(json);
    return ZaehlerWertModel(read.text("Datum"_L1), read.requiredDecimal("Wert"_L1));
}
