/*
 * Decodes the property list by its fields() table through recordFromJson.
 */
#include "records/LSResponse.h"

#include "records/JsonReader.h"

LSResponse LSResponse::fromJson(const QJsonObject &json)
{
    return recordFromJson<LSResponse>(json);
}
