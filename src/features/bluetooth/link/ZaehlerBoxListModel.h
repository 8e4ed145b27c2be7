#pragma once

#include "records/ZaehlerBoxModel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// A list of box meter entries for QML. The entries are the shared ones, so
// setSaved() and setHinweis() change them in every list that holds them.
class ZaehlerBoxListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        NrRole = Qt::UserRole + 1,
        HerstellerRole,
        TypRole,
        TypNameRole,
        RssiRole,
        HinweisRole,
        WertRole,
        DatumRole,
        SavedRole
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setEntries(const ZaehlerBoxList &entries);
    const ZaehlerBoxList &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void setSaved(int row, bool saved);
    Q_INVOKABLE void setHinweis(int row, const QString &hinweis);
    // The row's fields as a map, for a screen that hands an entry on.
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    ZaehlerBoxList m_entries;
};
