/*
 * Decodes a property's apartments by its fields() table through recordFromJson.
 */
#include "records/WohnungResponse.h"

#include "records/JsonReader.h"

WohnungResponse WohnungResponse::fromJson(const QJsonObject &json)
{
    return recordFromJson<WohnungResponse>(json);
}
