#pragma once

#include "views/lists/RecordListModel.h"
#include "views/lists/RecordMaps.h"

#include <QList>
#include <QModelIndex>
#include <QVariantMap>

#include <algorithm>

// The records behind a record list model, in the order shown. The model holds one as a
// member and tells every change of its rows through the model.
template <typename Record> class RecordRows
{
public:
    const QList<Record> &records() const { return m_records; }
    int count() const { return int(m_records.size()); }

    const Record *at(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_records.size() ? &m_records.at(index.row()) : nullptr;
    }

    // The record of the row as a map of its field names; empty for a row that does not exist.
    QVariantMap map(int row) const
    {
        return row >= 0 && row < m_records.size() ? recordmaps::toMap(m_records.at(row)) : QVariantMap();
    }

    // Replaces the rows of `model`, whose own view state (sorting) starts afresh.
    void replace(RecordListModel &model, QList<Record> records)
    {
        model.replaceRows([&] { m_records = std::move(records); });
    }

    // Reorders the rows of `model` in place by `keyOf` (anything with operator<).
    template <typename KeyOf> void sortByKey(RecordListModel &model, KeyOf keyOf, bool ascending)
    {
        model.reorderRows([&] {
            std::stable_sort(m_records.begin(), m_records.end(), [&](const Record &a, const Record &b) {
                return ascending ? keyOf(a) < keyOf(b) : keyOf(b) < keyOf(a);
            });
        });
    }

private:
    QList<Record> m_records;
};
