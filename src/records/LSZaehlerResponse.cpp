#include "records/LSZaehlerResponse.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

LSZaehlerResponse::LSZaehlerResponse(std::optional<QList<ZaehlerModel>> zaehler, std::optional<QString> info)
    : zaehler(std::move(zaehler)), info(std::move(info))
{
}

LSZaehlerResponse LSZaehlerResponse::fromJson(const QJsonObject &json)
{
    return LSZaehlerResponse(JsonReader(json).records<ZaehlerModel>("ZaehlerLS"_L1), u""_s);
}
