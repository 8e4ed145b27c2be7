#include "api/ReadingChange.h"

#include <QJsonValue>

namespace {
// The JSON null of a missing text survives as a null QString.
std::optional<QString> readText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isNull())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}
} // namespace

ReadingChange ReadingChange::deletion(QString loginname, QString sessionId, QString lsNr, QString identZaehler,
                                      QString datum, bool isZaehler)
{
    return {std::move(loginname), std::move(sessionId), std::move(lsNr), std::move(identZaehler),
            std::move(datum), qint64(-1), isZaehler};
}

bool ReadingChange::isDeletion() const
{
    return wertAsDouble() == -1.0;
}

double ReadingChange::wertAsDouble() const
{
    if (const qint64 *integer = std::get_if<qint64>(&wert))
        return double(*integer);
    return std::get<double>(wert);
}

OrderedMap ReadingChange::toMap() const
{
    OrderedMap zaehlerwert;
    zaehlerwert.insert(QStringLiteral("Datum"), OrderedMap::text(datum));
    if (const qint64 *integer = std::get_if<qint64>(&wert))
        zaehlerwert.insert(QStringLiteral("Wert"), *integer);
    else
        zaehlerwert.insert(QStringLiteral("Wert"), std::get<double>(wert));

    OrderedMap map;
    map.insert(QStringLiteral("Loginname"), OrderedMap::text(loginname));
    map.insert(QStringLiteral("SessionId"), OrderedMap::text(sessionId));
    map.insert(QStringLiteral("LSNr"), OrderedMap::text(lsNr));
    map.insert(QStringLiteral("IdentZaehler"), OrderedMap::text(identZaehler));
    map.insert(QStringLiteral("Zaehlerwert"), OrderedMap::map(std::move(zaehlerwert)));
    map.insert(QStringLiteral("IsZaehler"), isZaehler);
    return map;
}

std::optional<ReadingChange> ReadingChange::fromJson(const QJsonObject &object)
{
    const auto loginname = readText(object, QStringLiteral("Loginname"));
    const auto sessionId = readText(object, QStringLiteral("SessionId"));
    const auto lsNr = readText(object, QStringLiteral("LSNr"));
    const auto identZaehler = readText(object, QStringLiteral("IdentZaehler"));
    const QJsonValue inner = object.value(QStringLiteral("Zaehlerwert"));
    const QJsonValue isZaehler = object.value(QStringLiteral("IsZaehler"));
    if (!loginname || !sessionId || !lsNr || !identZaehler || !inner.isObject() || !isZaehler.isBool())
        return std::nullopt;

    const QJsonObject zaehlerwert = inner.toObject();
    const auto datum = readText(zaehlerwert, QStringLiteral("Datum"));
    const QJsonValue wert = zaehlerwert.value(QStringLiteral("Wert"));
    if (!datum || !wert.isDouble())
        return std::nullopt;

    ReadingChange change{*loginname, *sessionId, *lsNr, *identZaehler, *datum, wert.toDouble(), isZaehler.toBool()};
    // A deletion keeps its integer form, so it is sent again exactly as it was queued.
    if (wert.toDouble() == -1.0)
        change.wert = qint64(-1);
    return change;
}
