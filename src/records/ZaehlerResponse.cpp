#include "records/ZaehlerResponse.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

ZaehlerResponse::ZaehlerResponse(std::optional<QList<ZaehlerModel>> zaehler, std::optional<QString> info)
    : zaehler(std::move(zaehler)), info(std::move(info))
{
}

ZaehlerResponse ZaehlerResponse::fromJson(const QJsonObject &json)
{
    return ZaehlerResponse(JsonReader(json).records<ZaehlerModel>("Zaehler"_L1), u""_s);
}
