#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

template <typename Record> class RecordRows;

// A list of records for a QML list view: one row per record, with the roles of the
// subclass, which keeps its records in a RecordRows. The list holders own one each and
// fill it with every loaded list.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return recordCount(); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const final { return parent.isValid() ? 0 : recordCount(); }
    // The record of the row as a map of its field names; empty for a row that does not exist.
    Q_INVOKABLE virtual QVariantMap get(int row) const = 0;
    // Every record, in the order shown.
    Q_INVOKABLE QVariantList toList() const;

    // The reader's progress per record ("12 von 30 gelesen"), by the record's key;
    // drawn in the role progressRole(). Records without one show none.
    void setProgressTexts(QHash<QString, QString> texts);

Q_SIGNALS:
    void countChanged();

protected:
    virtual int recordCount() const = 0;
    // Called after the rows were replaced by a new list.
    virtual void rowsReplaced() {}
    // The role that shows the progress texts; none by default.
    virtual int progressRole() const { return -1; }
    QString progressText(const QString &key) const { return m_progressTexts.value(key); }

private:
    template <typename Record> friend class RecordRows;

    // Swaps the new rows in through `replace`, as one reset of the model.
    void replaceRows(const std::function<void()> &replace);
    // Reorders the rows through `reorder`, as one change of the layout.
    void reorderRows(const std::function<void()> &reorder);

    QHash<QString, QString> m_progressTexts;
};
