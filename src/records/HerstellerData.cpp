#include "records/HerstellerData.h"

#include "records/JsonReader.h"

QList<HerstellerData> getHerstellerData(const std::optional<OrderedJsonObject> &counts)
{
    QList<HerstellerData> rows;
    if (!counts)
        return rows;
    for (const auto &[name, value] : *counts) {
        if (!JsonReader::isWholeNumber(value))
            throw JsonTypeError(name, QStringLiteral("integer"),
                                value.isNull() ? QStringLiteral("null") : QStringLiteral("another JSON value"));
        const qint64 count = value.toInteger();
        rows.append({QStringLiteral("%1 (%2)").arg(name).arg(count), count});
    }
    return rows;
}
