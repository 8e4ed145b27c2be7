#pragma once

#include "api/ServiceContext.h"
#include "views/lists/ListHolder.h"
#include "views/zaehler/model/DayReadingsModel.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class StoreChangeFollower;

// "Heute abgelesen": the logged-in user's readings of one of the last 30 days from the
// day's log, newest first, with a summary line, kept up to date while the sender reports;
// a row opens its meter again, and the day can be exported as a CSV file.
class DayReadingsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ListStatusNs::ListStatus status READ status NOTIFY changed)
    Q_PROPERTY(DayReadingsModel *rows READ rows CONSTANT)
    // "34 Werte: 31 übertragen, 2 warten, 1 abgelehnt"; empty for a day without readings.
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // The chooser's days, today first ("Heute, 17.12.2026", "Gestern, …", "15.12.2026").
    Q_PROPERTY(QStringList dayNames READ dayNames NOTIFY changed)
    // The day shown, by its place among dayNames.
    Q_PROPERTY(int dayIndex READ dayIndex WRITE setDayIndex NOTIFY changed)

public:
    explicit DayReadingsState(QObject *parent = nullptr);
    DayReadingsState(ServiceContext context, QObject *parent);

    ListStatus status() const { return m_status; }
    DayReadingsModel *rows() const { return m_rows; }
    QString summary() const;
    QStringList dayNames() const;
    int dayIndex() const { return m_dayIndex; }
    void setDayIndex(int index);

    // Reads the shown day anew (older entries than the kept days go first).
    Q_INVOKABLE void load();
    // What opens the row's meter: {"screen": the meter list's file, "property",
    // "apartment", "meterToOpen", "propertyMeters"}; the chosen property and apartment are stored as the
    // lists store them. Empty for a row that does not exist. A QVariant, so that QML reads its
    // keys as those of a JavaScript object.
    Q_INVOKABLE QVariant openRow(int row) const;
    // Writes the shown day as "Ablesungen-YYYY-MM-DD.csv": into the documents folder on
    // phones and tablets, where the user chooses on desktops. The user is told where it went
    // or why it could not be written.
    Q_INVOKABLE void exportCsv() const;

Q_SIGNALS:
    void changed();

private:
    QDate shownDay() const;

    ServiceContext m_context;
    DayReadingsModel *m_rows;
    StoreChangeFollower *m_follower = nullptr;
    ListStatus m_status = ListStatus::Init;
    int m_dayIndex = 0;
    QDate m_today;
};
