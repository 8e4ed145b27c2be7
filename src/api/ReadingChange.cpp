/*
 * Converts a ReadingChange to the service's ordered request body and to a QVariantMap storage
 * form, and rebuilds it from stored fields. ReadingChangeFields collects raw variants one key at a
 * time, either from a streaming ValueReader or from a ready map. It checks them together only in
 * change(), so fields may arrive in any order and a later duplicate replaces an earlier one. A
 * deletion is a change whose value is -1.
 */
#include "api/ReadingChange.h"

#include "store/ValueReader.h"

namespace {
const QString loginnameKey = QStringLiteral("Loginname");
const QString sessionIdKey = QStringLiteral("SessionId");
const QString lsNrKey = QStringLiteral("LSNr");
const QString identZaehlerKey = QStringLiteral("IdentZaehler");
const QString zaehlerwertKey = QStringLiteral("Zaehlerwert");
const QString datumKey = QStringLiteral("Datum");
const QString wertKey = QStringLiteral("Wert");
const QString isZaehlerKey = QStringLiteral("IsZaehler");

// A null QString is stored as an invalid QVariant, so a null text stays distinct from an empty
// one; textOf turns it back into a null QString.
QVariant textVariant(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// A stored null survives as a null QString; any other type is no text.
std::optional<QString> textOf(const QVariant &value)
{
    // This covers both invalid and null-typed variants.
    if (value.isNull())
        return QString();
    // A value of any other type, e.g. a number where text belongs, gives nullopt, and change()
    // then rejects the entry.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}
} // namespace

// The deletion marker is the integer -1, not a double.
ReadingChange ReadingChange::deletion(QString loginname, QString sessionId, QString lsNr, QString identZaehler,
                                      QString datum, bool isZaehler)
{
    return {std::move(loginname), std::move(sessionId), std::move(lsNr), std::move(identZaehler),
            std::move(datum),     qint64(-1),           isZaehler};
}

bool ReadingChange::isDeletion() const
{
    // Compares as a double, so both qint64 -1 and double -1.0 count as a deletion.
    return wertAsDouble() == -1.0;
}

double ReadingChange::wertAsDouble() const
{
    if (const qint64 *integer = std::get_if<qint64>(&wert))
        return double(*integer);
    return std::get<double>(wert);
}

// The service receives its keys in this fixed order: Loginname, SessionId, LSNr, IdentZaehler,
// Zaehlerwert {Datum, Wert}, IsZaehler. An integer value stays qint64, so the JSON shows no
// decimal point.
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
    // The stored form leaves out SessionId, and QVariantMap keeps its keys sorted.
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
    ReadingChangeFields fields;
    for (auto field = map.cbegin(); field != map.cend(); ++field)
        fields.take(field.key(), field.value());
    return fields.change();
}

bool ReadingChange::sameChangeAs(const ReadingChange &other) const
{
    // Copies the other change's session id into a copy of this one, so every field except the
    // session id is compared.
    ReadingChange withOtherSession = *this;
    withOtherSession.sessionId = other.sessionId;
    return withOtherSession == other;
}

bool ReadingChangeFields::take(QStringView key, ValueReader &value)
{
    // Reads only the known keys. For an unknown key it answers false and leaves the value unread
    // in the reader.
    if (key != zaehlerwertKey)
        return (key == loginnameKey || key == sessionIdKey || key == lsNrKey || key == identZaehlerKey ||
                key == isZaehlerKey) &&
               take(key, value.readVariant());
    // Reset to a null variant, so a Zaehlerwert without Datum yields a null datum instead of
    // keeping an earlier Datum.
    m_datum = QVariant();
    value.readMapFields([this](QStringView inner, ValueReader &innerValue) {
        if (inner == datumKey)
            m_datum = innerValue.readVariant();
        else if (inner == wertKey)
            m_wert = innerValue.readVariant();
        else
            innerValue.skipValue();
    });
    return true;
}

bool ReadingChangeFields::take(QStringView key, const QVariant &value)
{
    if (key == loginnameKey) {
        m_loginname = value;
    } else if (key == sessionIdKey) {
        m_sessionId = value;
    } else if (key == lsNrKey) {
        m_lsNr = value;
    } else if (key == identZaehlerKey) {
        m_identZaehler = value;
    } else if (key == isZaehlerKey) {
        m_isZaehler = value;
    } else if (key == zaehlerwertKey) {
        if (value.typeId() != QMetaType::QVariantMap)
            return true; // no map: the change stays unreadable
        const QVariantMap inner = value.toMap();
        // A missing Datum gives an invalid QVariant, which change() reads as a null datum. A
        // missing Wert has no accepted type and makes the change unreadable.
        m_datum = inner.value(datumKey);
        m_wert = inner.value(wertKey);
    } else {
        return false;
    }
    return true;
}

std::optional<ReadingChange> ReadingChangeFields::change() const
{
    const auto loginname = textOf(m_loginname);
    // Older entries carry the session id of their time; it is never sent again.
    const auto sessionId = m_sessionId ? textOf(*m_sessionId) : QString();
    const auto lsNr = textOf(m_lsNr);
    const auto identZaehler = textOf(m_identZaehler);
    // IsZaehler must be stored as a real bool; a 0 or 1 number is rejected.
    if (!loginname || !sessionId || !lsNr || !identZaehler || !m_datum || m_isZaehler.typeId() != QMetaType::Bool)
        return std::nullopt;
    const auto datum = textOf(*m_datum);
    if (!datum)
        return std::nullopt;
    // The 0.0 is replaced just below by the stored Wert.
    ReadingChange change{*loginname, *sessionId, *lsNr, *identZaehler, *datum, 0.0, m_isZaehler.toBool()};
    // Only qint64 and double values are accepted; a value stored as any other numeric type, such
    // as int, makes the change unreadable.
    if (m_wert.typeId() == QMetaType::LongLong)
        change.wert = m_wert.toLongLong();
    else if (m_wert.typeId() == QMetaType::Double)
        change.wert = m_wert.toDouble();
    else
        return std::nullopt;
    return change;
}
