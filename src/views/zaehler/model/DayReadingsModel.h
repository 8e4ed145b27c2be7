/*
 * Shows a list of LoggedReading as a read-only list model. Roles start after Qt::UserRole,
 * roleNames() gives QML their names, and the count property follows the list size. Only
 * setReadings changes the rows.
 */
#pragma once

#include "api/ReadingLog.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The rows of "Heute abgelesen": one logged reading each, as the screen shows it.
class DayReadingsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screen state owns its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        // Starting at UserRole + 1 keeps clear of Qt's own roles; each later role counts up from
        // it.
        TimeRole = Qt::UserRole + 1,
        PropertyRole,
        ApartmentRole,
        MeterRole,
        ValueRole,
        StateRole,
        MessageRole,
        RefusedRole
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_readings.size()); }
    const QList<LoggedReading> &readings() const { return m_readings; }
    void setReadings(QList<LoggedReading> readings);

    // A flat list: only the invisible root has children.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<LoggedReading> m_readings;
};
