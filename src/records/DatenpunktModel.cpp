/*
 * Decodes a data point field by field from its table, each by its rule.
 */
#include "records/DatenpunktModel.h"

#include "records/JsonReader.h"

DatenpunktModel DatenpunktModel::fromJson(const QJsonObject &json)
{
    return recordFromJson<DatenpunktModel>(json);
}
