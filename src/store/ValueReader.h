#pragma once

#include "store/LayoutRegistry.h"
#include "store/StoreReadError.h"
#include "store/ValueTag.h"
#include "store/ValueWriter.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <type_traits>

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
    template <typename T>
    T read();
    QVariant readVariant();

    template <typename Record>
    Record readRecord();

    // The parts of a record, for the layouts.
    int readFieldCount() { return readByte(); }
    int readFieldNumber() { return readByte(); }
    template <typename T>
    void readField(std::optional<T> &field);
    void skipValue();

    // Throws when bytes are left after the value.
    void expectEnd() const;

private:
    quint8 readByte();
    ValueTag readTag() { return ValueTag(readByte()); }
    ValueTag peekTag() const;
    void expect(ValueTag expected, ValueTag found) const;
    quint32 readLength();
    qint64 readInt64();
    double readDouble();
    QString readUtf8();
    bool readBoolAfter(ValueTag tag) const;
    const RecordLayout &readRecordLayout();
    QVariant readVariantAt(int depth);
    void skipValueAt(int depth);
    void require(qsizetype byteCount) const;
    [[noreturn]] void fail(const QString &problem) const;

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    const LayoutRegistry &m_layouts;
};

template <typename T>
T ValueReader::read()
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
        return readUtf8();
    } else if constexpr (std::is_same_v<T, QVariantList> || std::is_same_v<T, QVariantMap>) {
        expect(std::is_same_v<T, QVariantList> ? ValueTag::List : ValueTag::Map, peekTag());
        return readVariant().value<T>();
    } else {
        static_assert(!std::is_arithmetic_v<T>, "integers are read as qint64");
        return readRecord<T>();
    }
}

template <typename Record>
Record ValueReader::readRecord()
{
    const RecordLayout &layout = readRecordLayout();
    if (layout.recordType() != QMetaType::fromType<Record>())
        fail(QStringLiteral("found a %1 where a %2 was expected")
                 .arg(layout.name(), QString::fromLatin1(QMetaType::fromType<Record>().name())));
    Record record;
    layout.readFields(*this, &record);
    return record;
}

template <typename T>
void ValueReader::readField(std::optional<T> &field)
{
    if (peekTag() == ValueTag::Null) {
        readTag();
        field.reset();
    } else if constexpr (isQList<T>) {
        expect(ValueTag::List, readTag());
        const quint32 count = readLength();
        require(count); // every element takes at least one byte
        T list;
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            list.append(readRecord<typename T::value_type>());
        field = std::move(list);
    } else {
        field = read<T>();
    }
}
