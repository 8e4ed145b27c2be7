#pragma once

#include "records/WohnungModel.h"
#include "views/lists/RecordRows.h"
#include "views/lists/SortableListModel.h"

// The rows of the apartment table: number, position and current occupant, and
// whether every meter of the apartment is read, and how many of its cached meters
// are read (by the apartment's ident).
class WohnungListModel : public SortableListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The apartment list holder owns its rows.")
public:
    enum Role { NrRole = Qt::UserRole + 1, LageRole, NutzerRole, CompletedRole, ProgressRole };
    Q_ENUM(Role)

    explicit WohnungListModel(QObject *parent = nullptr);

    const QList<WohnungModel> &records() const { return m_rows.records(); }
    QVariantMap get(int row) const override { return m_rows.map(row); }
    // Replaces the rows; the sort state starts afresh.
    void setList(QList<WohnungModel> list) { m_rows.replace(*this, std::move(list)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The occupant as the table shows it: "Null" when there is none.
    static QString nutzerText(const WohnungModel &apartment);

protected:
    int recordCount() const override { return m_rows.count(); }
    int progressRole() const override { return ProgressRole; }
    void sortRows(int column, bool ascending) override;

private:
    RecordRows<WohnungModel> m_rows;
};
