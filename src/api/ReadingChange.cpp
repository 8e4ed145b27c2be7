#include "api/ReadingChange.h"

namespace {
const QString loginnameKey = QStringLiteral("Loginname");
const QString sessionIdKey = QStringLiteral("SessionId");
const QString lsNrKey = QStringLiteral("LSNr");
const QString identZaehlerKey = QStringLiteral("IdentZaehler");
const QString zaehlerwertKey = QStringLiteral("Zaehlerwert");
const QString datumKey = QStringLiteral("Datum");
const QString wertKey = QStringLiteral("Wert");
const QString isZaehlerKey = QStringLiteral("IsZaehler");

QVariant textVariant(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// A stored null survives as a null QString; any other type is no text.
std::optional<QString> readText(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.isNull())
        return QString();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}
} // namespace

ReadingChange ReadingChange::deletion(QString loginname, QString sessionId, QString lsNr, QString identZaehler,
                                      QString datum, bool isZaehler)
{
    return {std::move(loginname), std::move(sessionId), std::move(lsNr), std::move(identZaehler),
            std::move(datum),     qint64(-1),           isZaehler};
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

QVariantMap ReadingChange::toVariantMap() const
{
    QVariantMap inner{{datumKey, textVariant(datum)}};
    if (const qint64 *integer = std::get_if<qint64>(&wert))
        inner.insert(wertKey, *integer);
    else
        inner.insert(wertKey, std::get<double>(wert));
    return QVariantMap{{loginnameKey, textVariant(loginname)},
                       {lsNrKey, textVariant(lsNr)},
                       {identZaehlerKey, textVariant(identZaehler)},
                       {zaehlerwertKey, inner},
                       {isZaehlerKey, isZaehler}};
}

std::optional<ReadingChange> ReadingChange::fromVariantMap(const QVariantMap &map)
{
    const auto loginname = readText(map, loginnameKey);
    // Older entries carry the session id of their time; it is never sent again.
    const auto sessionId = map.contains(sessionIdKey) ? readText(map, sessionIdKey) : QString();
    const auto lsNr = readText(map, lsNrKey);
    const auto identZaehler = readText(map, identZaehlerKey);
    const QVariant inner = map.value(zaehlerwertKey);
    const QVariant isZaehler = map.value(isZaehlerKey);
    if (!loginname || !sessionId || !lsNr || !identZaehler || inner.typeId() != QMetaType::QVariantMap ||
        isZaehler.typeId() != QMetaType::Bool)
        return std::nullopt;

    const QVariantMap zaehlerwert = inner.toMap();
    const auto datum = readText(zaehlerwert, datumKey);
    const QVariant wert = zaehlerwert.value(wertKey);
    ReadingChange change{*loginname, *sessionId,        *lsNr, *identZaehler, datum.value_or(QString()),
                         0.0,        isZaehler.toBool()};
    if (wert.typeId() == QMetaType::LongLong)
        change.wert = wert.toLongLong();
    else if (wert.typeId() == QMetaType::Double)
        change.wert = wert.toDouble();
    else
        return std::nullopt;
    if (!datum)
        return std::nullopt;
    return change;
}

bool ReadingChange::sameChangeAs(const ReadingChange &other) const
{
    ReadingChange withOtherSession = *this;
    withOtherSession.sessionId = other.sessionId;
    return withOtherSession == other;
}
