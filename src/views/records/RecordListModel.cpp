/*
 * Builds a list of get(row) maps for every row, in display order.
 */
#include "views/records/RecordListModel.h"

QVariantList RecordListModel::toList() const
{
    QVariantList list;
    list.reserve(count());
    for (int row = 0; row < count(); ++row)
        list.append(get(row));
    return list;
}
