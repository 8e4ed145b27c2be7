#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A list of records for a QML list view: one row per record, with the roles of the
// subclass. The list holders own one each and fill it with every loaded list.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }
    // The record of the row as a map of its field names; empty for a row that does not exist.
    Q_INVOKABLE virtual QVariantMap get(int row) const = 0;
    // Every record, in the order shown.
    Q_INVOKABLE QVariantList toList() const;

Q_SIGNALS:
    void countChanged();

protected:
    // Called after the rows were replaced by a new list.
    virtual void rowsReplaced() { }
};
