/*
 * Decodes one box meter from its single-letter keys, and wraps the records of a box answer into
 * shared entries.
 */
#include "records/ZaehlerBoxModel.h"

#include "records/BoxAnswerJson.h"
#include "records/JsonReader.h"

ZaehlerBoxModel ZaehlerBoxModel::fromJson(const QJsonObject &json)
{
    const JsonReader reader(json);
    // No key sets `saved`, so a decoded meter always starts off the saved list.
    ZaehlerBoxModel model;
    model.nr = reader.text(QLatin1StringView("S"));
    model.hersteller = reader.text(QLatin1StringView("H"));
    model.typ = reader.text(QLatin1StringView("T"));
    model.rssi = reader.integer(QLatin1StringView("P"));
    model.hinweis = reader.text(QLatin1StringView("X"));
    model.wert = reader.decimal(QLatin1StringView("W"));
    model.datum = reader.text(QLatin1StringView("Z"));
    return model;
}

ZaehlerBoxList zaehlerBoxModelFromJson(QByteArrayView answer)
{
    ZaehlerBoxList list;
    // Each model is copied into a new shared object, so a fresh answer never shares entries with
    // earlier lists.
    for (const ZaehlerBoxModel &model : boxAnswerRecords<ZaehlerBoxModel>(answer))
        list.append(std::make_shared<ZaehlerBoxModel>(model));
    return list;
}
