#pragma once

#include "views/lists/RecordListModel.h"

// A record list under a table whose column headers sort it. Holds the table's sort
// state: the sort column (start 0), the direction (start descending) and whether the
// rows were sorted at all. A list in the order of the answer is unsorted: no header
// shows an indicator then. Each new list starts from these again.
class SortableListModel : public RecordListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
    Q_PROPERTY(bool sorted READ sorted NOTIFY sortChanged)
public:
    using RecordListModel::RecordListModel;

    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    bool sorted() const { return m_sorted; }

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
    bool m_sorted = false;
};
