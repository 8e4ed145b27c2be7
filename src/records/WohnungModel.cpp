/*
 * Decodes an apartment by its fields() table through recordFromJson.
 */
#include "records/WohnungModel.h"

#include "records/JsonReader.h"

WohnungModel WohnungModel::fromJson(const QJsonObject &json)
{
    return recordFromJson<WohnungModel>(json);
}
