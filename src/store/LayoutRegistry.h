#pragma once

#include "store/RecordLayout.h"

#include <QHash>

#include <array>
#include <memory>

// The record layouts a store knows, found by stored type id or by record type.
class LayoutRegistry
{
public:
    // Throws StoreError when the type id or the record type is registered already.
    void add(std::unique_ptr<RecordLayout> layout);

    const RecordLayout *byTypeId(quint8 typeId) const { return m_byTypeId[typeId].get(); }
    // Throws StoreError when the record type has no layout.
    const RecordLayout &of(QMetaType recordType) const;
    bool knows(QMetaType recordType) const { return m_byRecordType.contains(recordType.id()); }

private:
    std::array<std::unique_ptr<RecordLayout>, 256> m_byTypeId;
    QHash<int, const RecordLayout *> m_byRecordType;
};
