/*
 * Decodes the data points under "Datenpunkte"; a missing or non-array value throws JsonTypeError.
 */
#include "records/DatenpunktResponse.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

DatenpunktResponse DatenpunktResponse::fromJson(const QJsonObject &json)
{
    return {JsonReader(json).records<DatenpunktModel>("Datenpunkte"_L1)};
}
