#include "records/DatenpunktResponse.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

DatenpunktResponse::DatenpunktResponse(QList<DatenpunktModel> dp) : dp(std::move(dp)) {}

DatenpunktResponse DatenpunktResponse::fromJson(const QJsonObject &json)
{
    return DatenpunktResponse(JsonReader(json).records<DatenpunktModel>("Datenpunkte"_L1));
}
