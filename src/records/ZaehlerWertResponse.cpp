/*
 * Decodes a meter's reading history from JSON through its field table.
 */
#include "records/ZaehlerWertResponse.h"

#include "records/JsonReader.h"

ZaehlerWertResponse ZaehlerWertResponse::fromJson(const QJsonObject &json)
{
    return recordFromJson<ZaehlerWertResponse>(json);
}
