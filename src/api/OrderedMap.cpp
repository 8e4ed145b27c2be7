/*
 * Turns an OrderedMap into compact JSON bytes that keep its key order, or into a QJsonObject, and
 * implements the map's lookups and equality. appendObject and appendValue call each other to walk
 * nested maps, and appendEscaped writes every key and every text. Each lookup scans the entries in
 * order. A repeated key keeps the place where it was first inserted, so equality compares keys
 * position by position: the same entries in a different order are unequal.
 */
#include "api/OrderedMap.h"

#include <QJsonValue>
#include <QLocale>

#include <cmath>

namespace {

// JSON's escapes for the bytes that need one; every other byte goes out as it is, in runs.
void appendEscaped(QByteArray &out, const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    qsizetype runStart = 0;
    // Works on UTF-8 bytes, and every byte of a multibyte character is 0x80 or higher, so such
    // characters pass through unescaped. Only bytes below 0x20, the quote and the backslash are
    // escaped.
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        // Flushes the plain run before this byte. For "a\nb": "a" is appended, then \n, runStart
        // becomes 2, and the final append adds "b".
        out.append(utf8.constData() + runStart, i - runStart);
        runStart = i + 1;
        switch (byte) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            out.append("\\u00");
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0xf]);
        }
    }
    // The tail after the last escape, or the whole text when nothing needed escaping.
    out.append(utf8.constData() + runStart, utf8.size() - runStart);
    out.append('"');
}

// Declared ahead because appendValue and appendObject recurse into each other.
void appendObject(QByteArray &out, const OrderedMap &map);

void appendValue(QByteArray &out, const OrderedMap::Value &value)
{
    if (std::holds_alternative<std::nullptr_t>(value)) {
        out.append("null");
    } else if (const bool *flag = std::get_if<bool>(&value)) {
        out.append(*flag ? "true" : "false");
    } else if (const qint64 *integer = std::get_if<qint64>(&value)) {
        out.append(QByteArray::number(*integer));
    } else if (const double *decimal = std::get_if<double>(&value)) {
        // FloatingPointShortest writes the fewest digits that read back to the same double, e.g.
        // 0.1 gives "0.1" and not 0.1000000000000000055.
        if (std::isfinite(*decimal))
            out.append(QByteArray::number(*decimal, 'g', QLocale::FloatingPointShortest));
        else
            out.append("null"); // JSON has no infinities
    } else if (const QString *text = std::get_if<QString>(&value)) {
        appendEscaped(out, *text);
    } else {
        // A Nested alternative holding an empty pointer is written as null, like the nullptr
        // alternative.
        const auto &nested = std::get<OrderedMap::Nested>(value);
        if (nested)
            appendObject(out, *nested);
        else
            out.append("null");
    }
}

void appendObject(QByteArray &out, const OrderedMap &map)
{
    out.append('{');
    bool first = true;
    for (const auto &entry : map.entries()) {
        if (!first)
            out.append(',');
        first = false;
        appendEscaped(out, entry.key);
        out.append(':');
        appendValue(out, entry.value);
    }
    out.append('}');
}

// The nullptr alternative and an empty Nested both fall through to QJsonValue::Null.
QJsonValue toJsonValue(const OrderedMap::Value &value)
{
    if (const bool *flag = std::get_if<bool>(&value))
        return *flag;
    if (const qint64 *integer = std::get_if<qint64>(&value))
        return *integer;
    if (const double *decimal = std::get_if<double>(&value))
        return *decimal;
    if (const QString *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *nested = std::get_if<OrderedMap::Nested>(&value); nested && *nested)
        return (*nested)->toJsonObject();
    return QJsonValue::Null;
}

// The alternative's index is checked first, so qint64 1 and double 1.0 are unequal. Nested maps
// are compared by content, because the variant's own == would compare the shared_ptr addresses.
bool sameValue(const OrderedMap::Value &a, const OrderedMap::Value &b)
{
    if (a.index() != b.index())
        return false;
    if (const auto *nestedA = std::get_if<OrderedMap::Nested>(&a)) {
        const auto &nestedB = std::get<OrderedMap::Nested>(b);
        if (!*nestedA || !nestedB)
            return !*nestedA && !nestedB;
        return **nestedA == *nestedB;
    }
    return a == b;
}

} // namespace

// Goes through insert, so a key listed twice keeps its first position and takes the later value.
OrderedMap::OrderedMap(std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries)
        insert(entry.key, entry.value);
}

void OrderedMap::insert(const QString &key, Value value)
{
    for (Entry &entry : m_entries) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    }
    m_entries.append({key, std::move(value)});
}

bool OrderedMap::contains(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.key == key)
            return true;
    }
    return false;
}

OrderedMap::Value OrderedMap::value(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.key == key)
            return entry.value;
    }
    // A missing key answers nullptr, the same as a stored null; only contains tells them apart.
    return nullptr;
}

QByteArray OrderedMap::toJson() const
{
    QByteArray out;
    // Only a capacity guess, 64 bytes per entry; the buffer still grows as needed.
    out.reserve(64 * m_entries.size());
    appendObject(out, *this);
    return out;
}

QJsonObject OrderedMap::toJsonObject() const
{
    QJsonObject object;
    // QJsonObject keeps its own key order, so the insertion order is lost here.
    for (const Entry &entry : m_entries)
        object.insert(entry.key, toJsonValue(entry.value));
    return object;
}

bool OrderedMap::operator==(const OrderedMap &other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key != other.m_entries[i].key || !sameValue(m_entries[i].value, other.m_entries[i].value))
            return false;
    }
    return true;
}

OrderedMap::Value OrderedMap::text(const QString &text)
{
    // Only a null QString maps to null; an empty, non-null one stays a text.
    if (text.isNull())
        return nullptr;
    return text;
}

OrderedMap::Value OrderedMap::map(OrderedMap map)
{
    // Copies of the returned Value share one immutable nested map.
    return std::make_shared<const OrderedMap>(std::move(map));
}
