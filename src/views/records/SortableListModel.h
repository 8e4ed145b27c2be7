#pragma once

#include "views/records/RecordListModel.h"

// A record list under a table whose column headers sort it. Holds the table's sort
// state: the column whose header shows the indicator (start 0) and the direction
// the indicator shows (start descending). Each new list starts from these again.
class SortableListModel : public RecordListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
public:
    using RecordListModel::RecordListModel;

    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }

    // A tap on the column's header: ascending for a column other than the sorted
    // one, otherwise the other direction; the rows are reordered in place.
    Q_INVOKABLE void sortBy(int column);

Q_SIGNALS:
    void sortChanged();

protected:
    // Reorders the rows by the column's key; equal keys may end in any order.
    virtual void sortRows(int column, bool ascending) = 0;
    // A new list starts unsorted, with the sort state at its start values.
    void rowsReplaced() override;

private:
    int m_sortColumn = 0;
    bool m_sortAscending = false;
};
