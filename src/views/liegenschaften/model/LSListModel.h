#pragma once

#include "records/LSModel.h"
#include "views/records/RecordList.h"
#include "views/records/SortableListModel.h"

// The rows of the property table: the address in column 0, the number and the
// billing period in column 1, and whether every apartment is read.
class LSListModel : public RecordList<LSModel, SortableListModel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The property list holder owns its rows.")
public:
    enum Role { StrasseRole = Qt::UserRole + 1, PlzOrtRole, NrRole, ZeitraumRole, CompletedRole };
    Q_ENUM(Role)

    explicit LSListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    void sortRows(int column, bool ascending) override;
};
