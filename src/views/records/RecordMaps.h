#pragma once

#include <QVariantList>
#include <QVariantMap>

#include <QList>

struct LSModel;
struct WohnungModel;
struct ZaehlerModel;
struct ZaehlerWertModel;

// The records as the screens see them: one map per record, keyed by the record's
// field names ("nr", "strasse", "zNr", ...). A field without a value has no key, so
// QML reads it as undefined.
namespace recordmaps {

QVariantMap toMap(const LSModel &property);
QVariantMap toMap(const WohnungModel &apartment);
QVariantMap toMap(const ZaehlerModel &meter);
QVariantMap toMap(const ZaehlerWertModel &reading);

template <typename Record>
QVariantList toList(const QList<Record> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const Record &record : records)
        list.append(toMap(record));
    return list;
}

} // namespace recordmaps
