#pragma once

#include "store/RecordLayout.h"
#include "store/ValueReader.h"
#include "store/ValueWriter.h"

#include <memory>
#include <tuple>
#include <utility>

// A record layout given by the record's fields in field-number order: the first
// member is field 0, the next field 1, and so on. Every field is a std::optional
// of text, integer, boolean, decimal or a list of records of a registered type.
template <typename Record, typename... Fields> class FieldLayout final : public RecordLayout
{
public:
    FieldLayout(quint8 typeId, std::optional<Fields> Record::*...fields)
        : RecordLayout(typeId, QMetaType::fromType<Record>()), m_fields(fields...)
    {
    }

    void writeFields(ValueWriter &writer, const void *record) const override
    {
        const auto &fields = *static_cast<const Record *>(record);
        writer.writeFieldCount(int(sizeof...(Fields)));
        std::apply(
            [&](auto... members) {
                int number = 0;
                ((writer.writeFieldNumber(number++), writer.writeField(fields.*members)), ...);
            },
            m_fields);
    }

    void readFields(ValueReader &reader, void *record) const override
    {
        auto &fields = *static_cast<Record *>(record);
        const int count = reader.readFieldCount();
        for (int i = 0; i < count; ++i) {
            const int number = reader.readFieldNumber();
            if (!readKnownField(reader, fields, number, std::index_sequence_for<Fields...>()))
                reader.skipValue(); // a field of a newer layout
        }
    }

private:
    template <std::size_t... Numbers>
    bool readKnownField(ValueReader &reader, Record &fields, int number, std::index_sequence<Numbers...>) const
    {
        return ((number == int(Numbers) && (reader.readField(fields.*std::get<Numbers>(m_fields)), true)) || ...);
    }

    std::tuple<std::optional<Fields> Record::*...> m_fields;
};

template <typename Record, typename... Fields>
std::unique_ptr<RecordLayout> makeLayout(quint8 typeId, std::optional<Fields> Record::*...fields)
{
    return std::make_unique<FieldLayout<Record, Fields...>>(typeId, fields...);
}

// The layout of a record with a field table (`Record::fields()`), whose order gives the field numbers.
template <typename Record> std::unique_ptr<RecordLayout> makeRecordLayout(quint8 typeId)
{
    return std::apply([typeId](const auto &...fields) { return makeLayout<Record>(typeId, fields.member...); },
                      Record::fields());
}
