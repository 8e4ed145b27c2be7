#pragma once

#include <QMetaType>
#include <QString>

class ValueReader;
class ValueWriter;

// How one record type is stored: its fixed type id and the field numbers of its
// fields. Written records carry the type id, so a type id never changes.
class RecordLayout
{
public:
    RecordLayout(quint8 typeId, QMetaType recordType) : m_typeId(typeId), m_recordType(recordType) {}
    virtual ~RecordLayout() = default;
    RecordLayout(const RecordLayout &) = delete;
    RecordLayout &operator=(const RecordLayout &) = delete;

    quint8 typeId() const { return m_typeId; }
    QMetaType recordType() const { return m_recordType; }
    QString name() const { return QString::fromLatin1(m_recordType.name()); }

    // The field count and every (field number, value) pair, nulls included.
    virtual void writeFields(ValueWriter &writer, const void *record) const = 0;
    // Fills a default-constructed record (every field null) from the stored pairs.
    virtual void readFields(ValueReader &reader, void *record) const = 0;

    // Two layouts are equal when they store the same record type.
    bool operator==(const RecordLayout &other) const { return m_recordType == other.m_recordType; }

private:
    quint8 m_typeId;
    QMetaType m_recordType;
};

inline size_t qHash(const RecordLayout &layout, size_t seed = 0)
{
    return qHash(layout.typeId(), seed);
}
