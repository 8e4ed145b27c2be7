/*
 * Decodes a meter list answer from JSON through its declared field table.
 */
#include "records/ZaehlerResponse.h"

#include "records/JsonReader.h"

ZaehlerResponse ZaehlerResponse::fromJson(const QJsonObject &json)
{
    return recordFromJson<ZaehlerResponse>(json);
}
