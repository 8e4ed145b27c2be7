#include "records/HerstellerData.h"

#include "records/JsonReader.h"
#include "records/NamedCountsJson.h"

namespace {

// The chart label: the name as the box sent it, then the count in parentheses.
// Joined, not formatted: a name may hold "%1".
QString label(const QString &name, qint64 count)
{
    return name + QStringLiteral(" (") + QString::number(count) + u')';
}

} // namespace

QList<HerstellerData> getHerstellerData(const std::optional<OrderedJsonObject> &counts)
{
    QList<HerstellerData> rows;
    if (!counts)
        return rows;
    rows.reserve(counts->size());
    for (const auto &[name, value] : *counts) {
        if (!JsonReader::isWholeNumber(value))
            throw JsonTypeError(name, QStringLiteral("integer"),
                                value.isNull() ? QStringLiteral("null") : QStringLiteral("another JSON value"));
        const qint64 count = value.toInteger();
        rows.append({label(name, count), count});
    }
    return rows;
}

QList<HerstellerData> herstellerDataFromJson(QByteArrayView answer)
{
    const std::optional<NamedCounts> counts = readNamedCounts(answer);
    if (!counts)
        return getHerstellerData(boxAnswerOrderedObject(answer));
    QList<HerstellerData> rows;
    rows.reserve(counts->size());
    for (const auto &[name, count] : *counts)
        rows.append({label(name, count), count});
    return rows;
}
