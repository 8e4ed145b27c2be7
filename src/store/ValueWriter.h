#pragma once

// The store's own encoding of single values. Every value begins with a one-byte
// tag; numbers and lengths are little endian:
//
//   0 null
//   1 false, 2 true
//   3 integer  8 bytes, two's complement
//   4 decimal  8 bytes, IEEE 754 binary64
//   5 text     4-byte length in UTF-16 code units, then the UTF-16 code units
//   6 list     4-byte element count, then every element as a value
//   7 map      4-byte entry count, then per entry the key (a text without tag) and its value
//   8 record   1-byte type id, 1-byte field count, then per field in ascending order
//              its 1-byte field number and its value (a null field is written as null)
//
// Texts are kept as UTF-16, Qt's own form, so that reading and writing them is a plain copy.
// A collection entry holds exactly one value.

#include "store/LayoutRegistry.h"
#include "store/ValueTag.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <type_traits>

template <typename T> inline constexpr bool isQList = false;
template <typename T> inline constexpr bool isQList<QList<T>> = true;

class ValueWriter
{
public:
    // `expectedSize`: room to reserve, e.g. the size of the value this one replaces.
    explicit ValueWriter(const LayoutRegistry &layouts, qsizetype expectedSize = 0);
    ValueWriter(const ValueWriter &) = delete;
    ValueWriter &operator=(const ValueWriter &) = delete;

    // The bytes written so far; the writer is empty afterwards.
    QByteArray takeBytes();

    // Any value a collection holds: a record with a registered layout, text, bool,
    // integer, decimal, QVariantList, QVariantMap or a QVariant holding one of these.
    template <typename T> void write(const T &value);

    void writeNull() { writeTag(ValueTag::Null); }
    void writeBool(bool value) { writeTag(value ? ValueTag::True : ValueTag::False); }
    void writeInteger(qint64 value);
    void writeDecimal(double value);
    void writeText(const QString &text);
    void writeVariant(const QVariant &value);
    void writeRecord(const RecordLayout &layout, const void *record);

    template <typename Record> void writeRecord(const Record &record)
    {
        writeRecord(m_layouts.of(QMetaType::fromType<Record>()), &record);
    }

    // The parts of a record, for the layouts.
    void writeFieldCount(int count) { writeByte(quint8(count)); }
    void writeFieldNumber(int number) { writeByte(quint8(number)); }
    template <typename T> void writeField(const std::optional<T> &field);

private:
    void writeTag(ValueTag tag) { writeByte(quint8(tag)); }
    void writeByte(quint8 byte) { *room(1) = char(byte); }
    template <typename Number> void writeLittleEndian(Number number)
    {
        const Number little = qToLittleEndian(number);
        std::memcpy(room(sizeof little), &little, sizeof little);
    }
    // The next `count` bytes of the buffer, to be filled by the caller.
    char *room(qsizetype count)
    {
        if (m_end - m_next < count)
            grow(count);
        char *const at = m_next;
        m_next += count;
        return at;
    }
    void grow(qsizetype count);
    qsizetype used() const;
    void writeLength(qsizetype length);
    void writeUtf16(const QString &text);

    const LayoutRegistry &m_layouts;
    QByteArray m_buffer;
    char *m_next = nullptr;
    char *m_end = nullptr;
};

template <typename T> void ValueWriter::write(const T &value)
{
    if constexpr (std::is_same_v<T, QVariant>)
        writeVariant(value);
    else if constexpr (std::is_same_v<T, bool>)
        writeBool(value);
    else if constexpr (std::is_integral_v<T>)
        writeInteger(value);
    else if constexpr (std::is_floating_point_v<T>)
        writeDecimal(value);
    else if constexpr (std::is_same_v<T, QString>)
        writeText(value);
    else if constexpr (std::is_same_v<T, QVariantList> || std::is_same_v<T, QVariantMap>)
        writeVariant(QVariant(value));
    else
        writeRecord(value);
}

template <typename T> void ValueWriter::writeField(const std::optional<T> &field)
{
    if (!field) {
        writeNull();
    } else if constexpr (isQList<T>) {
        writeTag(ValueTag::List);
        writeLength(field->size());
        if (field->isEmpty())
            return;
        const RecordLayout &layout = m_layouts.of(QMetaType::fromType<typename T::value_type>());
        for (const auto &element : *field)
            writeRecord(layout, &element);
    } else {
        write(*field);
    }
}
