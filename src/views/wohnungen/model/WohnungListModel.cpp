/*
 * Gives QML the apartment records by role and sorts them by column: 0 by number, 1 by position, 2
 * by occupant text. The records live in RecordRows, which also carries out the sorting; any other
 * column leaves the order unchanged.
 */
#include "views/wohnungen/model/WohnungListModel.h"

#include <limits>

WohnungListModel::WohnungListModel(QObject *parent) : SortableListModel(parent)
{
}

QString WohnungListModel::nutzerText(const WohnungModel &apartment)
{
    return apartment.nutzer.value_or(QStringLiteral("Null"));
}

QVariant WohnungListModel::data(const QModelIndex &index, int role) const
{
    const WohnungModel *apartment = m_rows.at(index);
    // An index that matches no record gives an empty QVariant for every role.
    if (!apartment)
        return {};
    switch (role) {
    case NrRole:
        // A missing number shows as "", not as "0".
        return apartment->nr ? QString::number(*apartment->nr) : QString();
    case LageRole:
        return apartment->lage.value_or(QString());
    case NutzerRole:
        return nutzerText(*apartment);
    case CompletedRole:
        // Only a status of exactly 1 counts as completed.
        return apartment->status == 1;
    case ProgressRole:
        return progressText(apartment->ident.value_or(QString()));
    }
    return {};
}

QHash<int, QByteArray> WohnungListModel::roleNames() const
{
    return {{NrRole, "nr"},
            {LageRole, "lage"},
            {NutzerRole, "nutzer"},
            {CompletedRole, "completed"},
            {ProgressRole, "progress"}};
}

void WohnungListModel::sortRows(int column, bool ascending)
{
    switch (column) {
    case 0: // numerically; a missing number first
        m_rows.sortByKey(
            *this,
            [](const WohnungModel &apartment) { return apartment.nr.value_or(std::numeric_limits<qint64>::min()); },
            ascending);
        break;
    case 1: // texts by their character codes
        m_rows.sortByKey(
            *this, [](const WohnungModel &apartment) { return apartment.lage.value_or(QString()); }, ascending);
        break;
    case 2: // as shown, so that an apartment without occupant sorts as "Null"
        m_rows.sortByKey(*this, &WohnungListModel::nutzerText, ascending);
        break;
    }
}
