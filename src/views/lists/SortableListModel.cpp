/*
 * Keeps the sort state for header taps and puts it back to its start values when a new list
 * arrives.
 */
#include "views/lists/SortableListModel.h"

void SortableListModel::sortBy(int column)
{
    // Example: a first tap on column 1 sorts ascending, and a second tap on it sorts descending.
    const bool ascending = column != m_sortColumn || !m_sortAscending;
    // The indicator shows the direction the rows are in.
    m_sortColumn = column;
    m_sortAscending = ascending;
    m_sorted = true;
    sortRows(column, ascending);
    Q_EMIT sortChanged();
}

void SortableListModel::rowsReplaced()
{
    // When the state is already at its start values, nothing is emitted.
    if (m_sortColumn == 0 && !m_sortAscending && !m_sorted)
        return;
    m_sortColumn = 0;
    m_sortAscending = false;
    m_sorted = false;
    Q_EMIT sortChanged();
}
