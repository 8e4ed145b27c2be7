/*
 * Presents the property records to QML through six roles, building address, period and progress
 * texts. It sorts the rows by street or number when SortableListModel::sortBy asks.
 */
#include "views/liegenschaften/model/LSListModel.h"

LSListModel::LSListModel(QObject *parent) : SortableListModel(parent)
{
}

QVariant LSListModel::data(const QModelIndex &index, int role) const
{
    // m_rows.at gives null for an invalid or out-of-range index, which answers an empty value.
    const LSModel *property = m_rows.at(index);
    if (!property)
        return {};
    switch (role) {
    case StrasseRole:
        return property->strasse.value_or(QString());
    case PlzOrtRole:
        // Missing parts become empty texts; with no postcode and the town "X" the row shows " X".
        return property->plz.value_or(QString()) + u' ' + property->ort.value_or(QString());
    case NrRole:
        return property->nr.value_or(QString());
    case ZeitraumRole:
        // For example, abrVon "A" and abrBis "B" give "A - B"; with both missing the text is " -
        // ".
        return property->abrVon.value_or(QString()) + QStringLiteral(" - ") + property->abrBis.value_or(QString());
    case CompletedRole:
        // Only status 1 counts as completed; any other status gives false.
        return property->status == 1;
    case ProgressRole:
        // Looked up in the texts set by recount(), by property number; an unknown number shows an
        // empty text.
        return progressText(property->nr.value_or(QString()));
    }
    return {};
}

QHash<int, QByteArray> LSListModel::roleNames() const
{
    return {{StrasseRole, "strasse"},   {PlzOrtRole, "plzOrt"},       {NrRole, "nr"},
            {ZeitraumRole, "zeitraum"}, {CompletedRole, "completed"}, {ProgressRole, "progress"}};
}

// Columns other than 0 and 1 leave the rows as they are and emit no layout change.
void LSListModel::sortRows(int column, bool ascending)
{
    // Texts compare by their character codes; a missing key sorts as an empty text.
    if (column == 0)
        m_rows.sortByKey(
            *this, [](const LSModel &property) { return property.strasse.value_or(QString()); }, ascending);
    else if (column == 1)
        m_rows.sortByKey(
            *this, [](const LSModel &property) { return property.nr.value_or(QString()); }, ascending);
}
