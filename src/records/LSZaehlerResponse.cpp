/*
 * Decodes property-level meters by its fields() table through recordFromJson.
 */
#include "records/LSZaehlerResponse.h"

#include "records/JsonReader.h"

LSZaehlerResponse LSZaehlerResponse::fromJson(const QJsonObject &json)
{
    return recordFromJson<LSZaehlerResponse>(json);
}
