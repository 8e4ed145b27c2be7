/*
 * Decodes the tagged little-endian format. Each value opens with a one-byte tag: integers and
 * doubles take 8 bytes, a text is a 32-bit count of UTF-16 units, lists and maps carry 32-bit
 * counts, and a record is a type id followed by numbered fields. readVariantAt builds values
 * recursively, and skipValueAt walks the same shapes without building them. Both cap nesting at
 * maxDepth. Every failure goes through fail, which appends the offset reached within the value's
 * bytes.
 */
#include "store/ValueReader.h"

#include <QtEndian>

#include <cstring>

namespace {
// Deeper nesting than any value of the app is taken for damaged data.
constexpr int maxDepth = 64;
} // namespace

void ValueReader::failEarlyEnd() const
{
    fail(QStringLiteral("the stored value ends early"));
}

void ValueReader::failTag(ValueTag expected, ValueTag found) const
{
    fail(QStringLiteral("expected %1, found %2").arg(valueTagName(expected), valueTagName(found)));
}

void ValueReader::failRecordType(const RecordLayout &stored, QMetaType expected) const
{
    fail(QStringLiteral("found a %1 where a %2 was expected").arg(stored.name(), QString::fromLatin1(expected.name())));
}

void ValueReader::fail(const QString &problem) const
{
    // Take a tag at byte 0 followed by an integer that needs 8 bytes when only 5 remain: the error
    // reads "the stored value ends early (at byte 1)".
    throw StoreReadError(QStringLiteral("%1 (at byte %2)").arg(problem).arg(m_pos - m_begin));
}

bool ValueReader::readBoolAfter(ValueTag tag) const
{
    // Any other tag fails, Null included.
    if (tag != ValueTag::True && tag != ValueTag::False)
        fail(QStringLiteral("expected boolean, found %1").arg(valueTagName(tag)));
    return tag == ValueTag::True;
}

qint64 ValueReader::readInt64()
{
    require(8);
    const qint64 value = qFromLittleEndian<qint64>(m_pos);
    m_pos += 8;
    return value;
}

double ValueReader::readDouble()
{
    require(8);
    const quint64 bits = qFromLittleEndian<quint64>(m_pos);
    m_pos += 8;
    double value;
    // The 8 bytes are the double's bit pattern; memcpy moves them into a double without breaking
    // aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString ValueReader::readUtf16()
{
    const auto [units, length] = takeUtf16();
    // takeUtf16 has already checked that 2 × length bytes are present, so converting straight into
    // the uninitialized string stays in bounds.
    QString text(qsizetype(length), Qt::Uninitialized);
    qFromLittleEndian<char16_t>(units, length, text.data());
    return text;
}

const RecordLayout &ValueReader::readRecordLayout()
{
    expect(ValueTag::Record, readTag());
    const quint8 typeId = readByte();
    const RecordLayout *layout = m_layouts.byTypeId(typeId);
    if (!layout)
        fail(QStringLiteral("no layout for record type id %1").arg(typeId));
    return *layout;
}

QVariant ValueReader::readVariant()
{
    return readVariantAt(0);
}

QVariant ValueReader::readVariantAt(int depth)
{
    if (depth > maxDepth)
        fail(QStringLiteral("values nested too deeply"));
    // The tag is peeked rather than read because the Record case hands it to readRecordLayout,
    // which reads and checks it itself.
    const ValueTag tag = peekTag();
    switch (tag) {
    case ValueTag::Null:
        readTag();
        return QVariant();
    case ValueTag::False:
    case ValueTag::True:
        return readBoolAfter(readTag());
    case ValueTag::Integer:
        readTag();
        return readInt64();
    case ValueTag::Decimal:
        readTag();
        return readDouble();
    case ValueTag::Text:
        readTag();
        return readUtf16();
    case ValueTag::List: {
        readTag();
        const quint32 count = readLength();
        // Every element takes at least its tag byte, so a count of 1,000,000 with 10 bytes left
        // fails here instead of reserving room for it.
        require(count);
        QVariantList list;
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            list.append(readVariantAt(depth + 1));
        return list;
    }
    case ValueTag::Map: {
        readTag();
        const quint32 count = readLength();
        QVariantMap map;
        for (quint32 i = 0; i < count; ++i) {
            const QString key = readUtf16();
            // A key stored twice keeps the later value, because insert replaces.
            map.insert(key, readVariantAt(depth + 1));
        }
        return map;
    }
    case ValueTag::Record: {
        const RecordLayout &layout = readRecordLayout();
        // A variant of the layout's type is created empty, and its storage is filled field by
        // field.
        QVariant record(layout.recordType());
        layout.readFields(*this, record.data());
        return record;
    }
    }
    // A tag byte that matches no case ends here and is reported by its number.
    fail(QStringLiteral("unknown value tag %1").arg(quint8(tag)));
}

void ValueReader::skipValue()
{
    skipValueAt(0);
}

// Walks over one value without building it; records need no layout for this.
void ValueReader::skipValueAt(int depth)
{
    if (depth > maxDepth)
        fail(QStringLiteral("values nested too deeply"));
    // Unlike readVariantAt, the tag is consumed at once, since no case needs it again.
    const ValueTag tag = readTag();
    switch (tag) {
    case ValueTag::Null:
    case ValueTag::False:
    case ValueTag::True:
        return;
    case ValueTag::Integer:
    case ValueTag::Decimal:
        require(8);
        m_pos += 8;
        return;
    case ValueTag::Text:
        skipUtf16();
        return;
    case ValueTag::List: {
        const quint32 count = readLength();
        for (quint32 i = 0; i < count; ++i)
            skipValueAt(depth + 1);
        return;
    }
    case ValueTag::Map: {
        const quint32 count = readLength();
        for (quint32 i = 0; i < count; ++i) {
            skipUtf16();
            skipValueAt(depth + 1);
        }
        return;
    }
    case ValueTag::Record: {
        // The id is not looked up, so records of unregistered types are skipped as well.
        readByte(); // type id
        const int fieldCount = readFieldCount();
        for (int i = 0; i < fieldCount; ++i) {
            readFieldNumber();
            skipValueAt(depth + 1);
        }
        return;
    }
    }
    fail(QStringLiteral("unknown value tag %1").arg(quint8(tag)));
}

void ValueReader::expectEnd() const
{
    // With 3 bytes left after the value, this reports "3 bytes follow the stored value".
    if (m_pos != m_end)
        fail(QStringLiteral("%1 bytes follow the stored value").arg(m_end - m_pos));
}
