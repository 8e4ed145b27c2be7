/*
 * Decodes a property by its fields() table through recordFromJson.
 */
#include "records/LSModel.h"

#include "records/JsonReader.h"

LSModel LSModel::fromJson(const QJsonObject &json)
{
    return recordFromJson<LSModel>(json);
}
