/*
 * Decodes a meter by its fields() table through recordFromJson.
 */
#include "records/ZaehlerModel.h"

#include "records/JsonReader.h"

ZaehlerModel ZaehlerModel::fromJson(const QJsonObject &json)
{
    return recordFromJson<ZaehlerModel>(json);
}
