/*
 * Decodes one meter reading from JSON through its declared field table.
 */
#include "records/ZaehlerWertModel.h"

#include "records/JsonReader.h"

ZaehlerWertModel ZaehlerWertModel::fromJson(const QJsonObject &json)
{
    return recordFromJson<ZaehlerWertModel>(json);
}
