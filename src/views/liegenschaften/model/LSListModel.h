#pragma once

#include "records/LSModel.h"
#include "views/lists/RecordRows.h"
#include "views/lists/SortableListModel.h"

// The rows of the property table: the address in column 0, the number and the
// billing period in column 1, whether every apartment is read, and how many of
// its cached meters are read (by the property number).
class LSListModel : public SortableListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The property list holder owns its rows.")
public:
    enum Role { StrasseRole = Qt::UserRole + 1, PlzOrtRole, NrRole, ZeitraumRole, CompletedRole, ProgressRole };
    Q_ENUM(Role)

    explicit LSListModel(QObject *parent = nullptr);

    const QList<LSModel> &records() const { return m_rows.records(); }
    QVariantMap get(int row) const override { return m_rows.map(row); }
    // Replaces the rows; the sort state starts afresh.
    void setList(QList<LSModel> list) { m_rows.replace(*this, std::move(list)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    int recordCount() const override { return m_rows.count(); }
    int progressRole() const override { return ProgressRole; }
    void sortRows(int column, bool ascending) override;

private:
    RecordRows<LSModel> m_rows;
};
