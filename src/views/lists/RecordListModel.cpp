/*
 * Carries the row changes of record list models: a full reset for a new list, a layout change for
 * reordering, and a role-only change for progress texts.
 */
#include "views/lists/RecordListModel.h"

QVariantList RecordListModel::toList() const
{
    QVariantList list;
    // get() builds each entry anew, one map per row.
    list.reserve(count());
    for (int row = 0; row < count(); ++row)
        list.append(get(row));
    return list;
}

void RecordListModel::replaceRows(const std::function<void()> &replace)
{
    const int before = recordCount();
    beginResetModel();
    replace();
    endResetModel();
    // rowsReplaced() runs after the reset ends, so a sortable model clears its sort state with the
    // new rows already in place.
    rowsReplaced();
    // For example, 5 rows replaced by 5 other rows emit no countChanged.
    if (recordCount() != before)
        Q_EMIT countChanged();
}

void RecordListModel::reorderRows(const std::function<void()> &reorder)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    reorder();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RecordListModel::setProgressTexts(QHash<QString, QString> texts)
{
    if (texts == m_progressTexts)
        return;
    m_progressTexts = std::move(texts);
    // An empty model or one without a progress role (-1) emits nothing; otherwise every row's
    // progress role is marked changed.
    if (recordCount() > 0 && progressRole() >= 0)
        Q_EMIT dataChanged(index(0), index(recordCount() - 1), {progressRole()});
}
