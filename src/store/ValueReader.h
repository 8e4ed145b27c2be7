#pragma once

#include "store/LayoutRegistry.h"
#include "store/StoreReadError.h"
#include "store/ValueTag.h"
#include "store/ValueWriter.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>
#include <QtEndian>

#include <optional>
#include <type_traits>
#include <utility>

// Reads values in the encoding of ValueWriter.h. Every mismatch between what is
// stored and what is asked for, and data that ends early, throws StoreReadError.
class ValueReader
{
public:
    ValueReader(QByteArrayView bytes, const LayoutRegistry &layouts)
        : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size()), m_layouts(layouts)
    {
    }

    // A value of exactly the type T (see ValueWriter::write); a record is read
    // only through the layout of its stored type id, which must be T's.
    template <typename T> T read();
    QVariant readVariant();
    // Reads a map key by key: `field(key, reader)` reads that key's value with the reader
    // (read<T>(), readVariant()) or skips it (skipValue()), so that a reader that needs a
    // few fields of a large map builds only those. `key` lives only during the call.
    template <typename Field> void readMapFields(Field &&field);

    template <typename Record> Record readRecord();
    // Reads into a default-constructed record (every field null).
    template <typename Record> void readRecordInto(Record &record);

    // The parts of a record, for the layouts.
    int readFieldCount() { return readByte(); }
    int readFieldNumber() { return readByte(); }
    template <typename T> void readField(std::optional<T> &field);
    void skipValue();

    // Throws when bytes are left after the value.
    void expectEnd() const;

private:
    // The small steps every field takes stay inline.
    void require(qsizetype byteCount) const
    {
        if (m_end - m_pos < byteCount)
            failEarlyEnd();
    }
    quint8 readByte()
    {
        require(1);
        return quint8(*m_pos++);
    }
    ValueTag readTag() { return ValueTag(readByte()); }
    ValueTag peekTag() const
    {
        require(1);
        return ValueTag(quint8(*m_pos));
    }
    void expect(ValueTag expected, ValueTag found) const
    {
        if (found != expected)
            failTag(expected, found);
    }
    quint32 readLength()
    {
        require(4);
        const quint32 length = qFromLittleEndian<quint32>(m_pos);
        m_pos += 4;
        return length;
    }
    qint64 readInt64();
    double readDouble();
    // The next text's stored code units (UTF-16, little-endian) and their count, read past.
    std::pair<const char *, quint32> takeUtf16()
    {
        const quint32 length = readLength();
        require(qsizetype(length) * 2);
        const char *units = m_pos;
        m_pos += qsizetype(length) * 2;
        return {units, length};
    }
    QString readUtf16();
    template <qsizetype Prealloc> QStringView readUtf16Into(QVarLengthArray<char16_t, Prealloc> &text);
    void skipUtf16() { takeUtf16(); }
    bool readBoolAfter(ValueTag tag) const;
    const RecordLayout &readRecordLayout();
    QVariant readVariantAt(int depth);
    void skipValueAt(int depth);
    [[noreturn]] void failEarlyEnd() const;
    [[noreturn]] void failTag(ValueTag expected, ValueTag found) const;
    [[noreturn]] void failRecordType(const RecordLayout &stored, QMetaType expected) const;
    [[noreturn]] void fail(const QString &problem) const;

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    const LayoutRegistry &m_layouts;
};

template <typename T> T ValueReader::read()
{
    if constexpr (std::is_same_v<T, QVariant>) {
        return readVariant();
    } else if constexpr (std::is_same_v<T, bool>) {
        return readBoolAfter(readTag());
    } else if constexpr (std::is_same_v<T, qint64>) {
        expect(ValueTag::Integer, readTag());
        return readInt64();
    } else if constexpr (std::is_same_v<T, double>) {
        expect(ValueTag::Decimal, readTag());
        return readDouble();
    } else if constexpr (std::is_same_v<T, QString>) {
        expect(ValueTag::Text, readTag());
        return readUtf16();
    } else if constexpr (std::is_same_v<T, QVariantList> || std::is_same_v<T, QVariantMap>) {
        expect(std::is_same_v<T, QVariantList> ? ValueTag::List : ValueTag::Map, peekTag());
        return readVariant().value<T>();
    } else {
        static_assert(!std::is_arithmetic_v<T>, "integers are read as qint64");
        return readRecord<T>();
    }
}

template <typename Field> void ValueReader::readMapFields(Field &&field)
{
    expect(ValueTag::Map, readTag());
    const quint32 count = readLength();
    QVarLengthArray<char16_t, 32> key;
    for (quint32 i = 0; i < count; ++i)
        field(readUtf16Into(key), *this);
}

template <qsizetype Prealloc> QStringView ValueReader::readUtf16Into(QVarLengthArray<char16_t, Prealloc> &text)
{
    const auto [units, length] = takeUtf16();
    text.resize(qsizetype(length));
    qFromLittleEndian<char16_t>(units, length, text.data());
    return QStringView(text.data(), text.size());
}

template <typename Record> Record ValueReader::readRecord()
{
    Record record;
    readRecordInto(record);
    return record;
}

template <typename Record> void ValueReader::readRecordInto(Record &record)
{
    const RecordLayout &layout = readRecordLayout();
    if (layout.recordType() != QMetaType::fromType<Record>())
        failRecordType(layout, QMetaType::fromType<Record>());
    layout.readFields(*this, &record);
}

template <typename T> void ValueReader::readField(std::optional<T> &field)
{
    if (peekTag() == ValueTag::Null) {
        readTag();
        field.reset();
    } else if constexpr (isQList<T>) {
        expect(ValueTag::List, readTag());
        const quint32 count = readLength();
        require(count); // every element takes at least one byte
        T &list = field.emplace();
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            readRecordInto(list.emplaceBack());
    } else {
        field = read<T>();
    }
}
