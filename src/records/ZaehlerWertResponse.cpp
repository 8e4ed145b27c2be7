#include "records/ZaehlerWertResponse.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

ZaehlerWertResponse::ZaehlerWertResponse(std::optional<QList<ZaehlerWertModel>> zwList, std::optional<QString> info)
    : zwList(std::move(zwList)), info(std::move(info))
{
}

ZaehlerWertResponse ZaehlerWertResponse::fromJson(const QJsonObject &json)
{
    return ZaehlerWertResponse(JsonReader(json).records<ZaehlerWertModel>("Zaehlerwert"_L1), u""_s);
}
