#pragma once

#include "views/records/RecordListModel.h"
#include "views/records/RecordMaps.h"

#include <QList>

#include <algorithm>

// The rows of a record list model: the records themselves, in the order shown.
// Base is RecordListModel or SortableListModel.
template <typename Record, typename Base = RecordListModel>
class RecordList : public Base
{
public:
    using Base::Base;

    const QList<Record> &records() const { return m_records; }

    // Replaces the rows; the model's own view state (sorting) starts afresh.
    void setList(QList<Record> records)
    {
        const bool countChanges = records.size() != m_records.size();
        this->beginResetModel();
        m_records = std::move(records);
        this->endResetModel();
        this->rowsReplaced();
        if (countChanges)
            Q_EMIT this->countChanged();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    QVariantMap get(int row) const override
    {
        return row >= 0 && row < m_records.size() ? recordmaps::toMap(m_records.at(row)) : QVariantMap();
    }

protected:
    const Record *recordAt(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_records.size() ? &m_records.at(index.row()) : nullptr;
    }

    // Reorders the rows in place by `key` (anything with operator<).
    template <typename KeyOf>
    void sortByKey(KeyOf keyOf, bool ascending)
    {
        Q_EMIT this->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::stable_sort(m_records.begin(), m_records.end(), [&](const Record &a, const Record &b) {
            return ascending ? keyOf(a) < keyOf(b) : keyOf(b) < keyOf(a);
        });
        Q_EMIT this->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    QList<Record> m_records;
};
