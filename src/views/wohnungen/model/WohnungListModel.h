#pragma once

#include "views/records/RecordList.h"
#include "views/records/SortableListModel.h"
#include "records/WohnungModel.h"

// The rows of the apartment table: number, position and current occupant, and
// whether every meter of the apartment is read.
class WohnungListModel : public RecordList<WohnungModel, SortableListModel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The apartment list holder owns its rows.")
public:
    enum Role { NrRole = Qt::UserRole + 1, LageRole, NutzerRole, CompletedRole };
    Q_ENUM(Role)

    explicit WohnungListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The occupant as the table shows it: "Null" when there is none.
    static QString nutzerText(const WohnungModel &apartment);

protected:
    void sortRows(int column, bool ascending) override;
};
