#include "records/HerstellerData.h"

#include "records/JsonReader.h"
#include "records/NamedCountsJson.h"

#include <charconv>
#include <iterator>

namespace {

// The chart label: the name as the box sent it, then the count in parentheses.
// Joined, not formatted: a name may hold "%1".
QString label(const QString &name, qint64 count)
{
    return name + QStringLiteral(" (") + QString::number(count) + u')';
}

// The same for a name of ASCII bytes, made in one allocation: a large answer has
// tens of thousands of them.
QString asciiLabel(QByteArrayView name, qint64 count)
{
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), count);
    const qsizetype digitCount = written.ptr - digits;
    QString text(name.size() + 3 + digitCount, Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : name)
        *out++ = QLatin1Char(c);
    *out++ = u' ';
    *out++ = u'(';
    for (qsizetype i = 0; i < digitCount; ++i)
        *out++ = QLatin1Char(digits[i]);
    *out = u')';
    return text;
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
    const std::optional<QList<NamedCount>> counts = readNamedCounts(answer);
    if (!counts)
        return getHerstellerData(boxAnswerOrderedObject(answer));
    QList<HerstellerData> rows;
    rows.reserve(counts->size());
    for (const NamedCount &named : *counts)
        rows.append(
            {named.ascii ? asciiLabel(named.name, named.count) : label(QString::fromUtf8(named.name), named.count),
             named.count});
    return rows;
}
