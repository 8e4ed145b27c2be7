#include "store/ValueWriter.h"

#include "store/StoreError.h"

#include <QtEndian>

#include <cstring>
#include <limits>

void ValueWriter::writeInteger(qint64 value)
{
    writeTag(ValueTag::Integer);
    const qint64 little = qToLittleEndian(value);
    m_bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void ValueWriter::writeDecimal(double value)
{
    writeTag(ValueTag::Decimal);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = qToLittleEndian(bits);
    m_bytes.append(reinterpret_cast<const char *>(&bits), sizeof bits);
}

void ValueWriter::writeText(const QString &text)
{
    writeTag(ValueTag::Text);
    writeUtf8(text);
}

void ValueWriter::writeLength(qsizetype length)
{
    if (length > std::numeric_limits<quint32>::max())
        throw StoreError(QStringLiteral("A value of %1 elements is too large to store.").arg(length));
    const quint32 little = qToLittleEndian(quint32(length));
    m_bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void ValueWriter::writeUtf8(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    writeLength(utf8.size());
    m_bytes.append(utf8);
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
        const QVariantMap map = value.toMap();
        writeTag(ValueTag::Map);
        writeLength(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeUtf8(it.key());
            writeVariant(it.value());
        }
        return;
    }
    default:
        if (!m_layouts.knows(value.metaType()))
            throw StoreError(QStringLiteral("A value of type %1 cannot be stored.")
                                 .arg(QString::fromLatin1(value.metaType().name())));
        writeRecord(m_layouts.of(value.metaType()), value.constData());
    }
}
