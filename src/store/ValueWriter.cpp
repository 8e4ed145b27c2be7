/*
 * Encodes a single value into a byte buffer: every write method reserves its bytes through room(),
 * which grows m_buffer on demand, and takeBytes() hands the result over and leaves the writer
 * empty. writeVariant picks the encoding from the variant's type, recurses into lists and maps,
 * and hands any other type to the layout registry as a record.
 */
#include "store/ValueWriter.h"

#include "store/StoreError.h"

#include <algorithm>
#include <limits>

ValueWriter::ValueWriter(const LayoutRegistry &layouts, qsizetype expectedSize) : m_layouts(layouts)
{
    if (expectedSize > 0)
        grow(expectedSize);
}

qsizetype ValueWriter::used() const
{
    return m_next ? m_next - m_buffer.constData() : 0;
}

void ValueWriter::grow(qsizetype count)
{
    const qsizetype used = this->used();
    // The buffer at least doubles: size 256, used 250, count 16 gives max(512, 266, 256) = 512.
    m_buffer.resize(std::max({m_buffer.size() * 2, used + count, qsizetype(256)}));
    // The resize may move the bytes, so both pointers are rebuilt from the new address.
    m_next = m_buffer.data() + used;
    m_end = m_buffer.data() + m_buffer.size();
}

QByteArray ValueWriter::takeBytes()
{
    m_buffer.resize(used());
    // For example, 1000 bytes used in 2048 of capacity exceed 1250, so the spare room is released.
    if (m_buffer.capacity() > m_buffer.size() + m_buffer.size() / 4)
        m_buffer.squeeze(); // the value may stay in memory for the whole run
    // With null pointers used() is zero, and the next write grows a fresh buffer.
    m_next = m_end = nullptr;
    return std::move(m_buffer);
}

void ValueWriter::writeInteger(qint64 value)
{
    writeTag(ValueTag::Integer);
    writeLittleEndian(value);
}

void ValueWriter::writeDecimal(double value)
{
    writeTag(ValueTag::Decimal);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian(bits);
}

void ValueWriter::writeText(const QString &text)
{
    writeTag(ValueTag::Text);
    writeUtf16(text);
}

void ValueWriter::writeLength(qsizetype length)
{
    // Lengths take four bytes, so a larger count is refused rather than cut off.
    if (length > std::numeric_limits<quint32>::max())
        throw StoreError(QStringLiteral("A value of %1 elements is too large to store.").arg(length));
    writeLittleEndian(quint32(length));
}

void ValueWriter::writeUtf16(const QString &text)
{
    writeLength(text.size());
    qToLittleEndian<char16_t>(text.constData(), text.size(), room(text.size() * 2));
}

void ValueWriter::writeRecord(const RecordLayout &layout, const void *record)
{
    writeTag(ValueTag::Record);
    writeByte(layout.typeId());
    layout.writeFields(*this, record);
}

void ValueWriter::writeVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        writeNull();
        return;
    case QMetaType::Bool:
        writeBool(value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        writeInteger(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        writeDecimal(value.toDouble());
        return;
    case QMetaType::QString:
        writeText(value.toString());
        return;
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        writeTag(ValueTag::List);
        writeLength(list.size());
        for (const QVariant &element : list)
            writeVariant(element);
        return;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A hash becomes a map first, so its entries are written in key order.
        const QVariantMap map = value.toMap();
        writeTag(ValueTag::Map);
        writeLength(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeUtf16(it.key());
            writeVariant(it.value());
        }
        return;
    }
    default:
        // Other types need a registered layout; an unknown one fails with the type's name.
        if (!m_layouts.knows(value.metaType()))
            throw StoreError(QStringLiteral("A value of type %1 cannot be stored.")
                                 .arg(QString::fromLatin1(value.metaType().name())));
        writeRecord(m_layouts.of(value.metaType()), value.constData());
    }
}
