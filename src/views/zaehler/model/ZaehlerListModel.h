#pragma once

#include "records/ZaehlerModel.h"
#include "views/lists/RecordRows.h"

// The meter cards of a meter list, as texts ready to show, and whether the meter
// was read in the last five days.
class ZaehlerListModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The meter list holder owns its rows.")
public:
    enum Role { RaumRole = Qt::UserRole + 1, LfdNrRole, TypRole, ZNrRole, DatumRole, WertRole, CompletedRole };
    Q_ENUM(Role)

    explicit ZaehlerListModel(QObject *parent = nullptr);

    const QList<ZaehlerModel> &records() const { return m_rows.records(); }
    QVariantMap get(int row) const override { return m_rows.map(row); }

    // Apartment meters show their latest value rounded to three decimals,
    // property meters unrounded.
    void setList(QList<ZaehlerModel> list, bool roundedValues);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    int recordCount() const override { return m_rows.count(); }

private:
    RecordRows<ZaehlerModel> m_rows;
    bool m_roundedValues = true;
};
