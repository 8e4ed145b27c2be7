/*
 * Keeps each layout in two indexes: the array slot of its type id owns it, and a hash keyed by the
 * record's metatype id points at the same object.
 */
#include "store/LayoutRegistry.h"

#include "store/StoreError.h"

void LayoutRegistry::add(std::unique_ptr<RecordLayout> layout)
{
    // Both checks run before anything is inserted, so a rejected layout leaves both indexes
    // unchanged.
    if (const RecordLayout *existing = m_byTypeId[layout->typeId()].get())
        throw StoreError(
            QStringLiteral("Type id %1 is taken by %2 already.").arg(layout->typeId()).arg(existing->name()));
    if (knows(layout->recordType()))
        throw StoreError(QStringLiteral("%1 has a layout already.").arg(layout->name()));
    m_byRecordType.insert(layout->recordType().id(), layout.get());
    m_byTypeId[layout->typeId()] = std::move(layout);
}

const RecordLayout &LayoutRegistry::of(QMetaType recordType) const
{
    const RecordLayout *layout = m_byRecordType.value(recordType.id());
    if (!layout)
        throw StoreError(QStringLiteral("%1 has no stored layout.").arg(QString::fromLatin1(recordType.name())));
    return *layout;
}
