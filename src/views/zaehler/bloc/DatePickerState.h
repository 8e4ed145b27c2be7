#pragma once

#include "api/ServiceContext.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The date choice of the reading date field: asks the service for the current
// meter's validity period ("zaehlerIdent") and answers which days may be picked
// and at which day the calendar opens. Months are counted from 0, as in MonthGrid.
class DatePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString firstDate READ firstDate NOTIFY periodReady)
    Q_PROPERTY(QString lastDate READ lastDate NOTIFY periodReady)
    Q_PROPERTY(int openingYear READ openingYear NOTIFY periodReady)
    Q_PROPERTY(int openingMonth READ openingMonth NOTIFY periodReady)
    // A line for the user when no period is known (offline, nothing cached); else "".
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    explicit DatePickerState(QObject *parent = nullptr);
    DatePickerState(ServiceContext context, QObject *parent);

    bool busy() const { return m_busy; }
    QString firstDate() const { return text(m_first); }
    QString lastDate() const { return text(m_last); }
    int openingYear() const { return m_opening.year(); }
    int openingMonth() const { return m_opening.month() - 1; }
    QString notice() const { return m_notice; }

    static const QString noPeriodNotice;

    // Asks for the period; periodReady() follows when it came. Without an answer the
    // choice does not open. A request while one runs is ignored.
    Q_INVOKABLE void requestPeriod(const QString &selectedDate);

    Q_INVOKABLE bool isSelectable(int year, int month, int day) const;
    // Whether the month holds a day of the period: the calendar pages no further.
    Q_INVOKABLE bool hasMonth(int year, int month) const;
    Q_INVOKABLE static QString dateText(int year, int month, int day);

    // The selected date when it lies within the period, else the period's end.
    static QDate openingDate(QDate selected, QDate first, QDate last);

Q_SIGNALS:
    void busyChanged();
    void periodReady();
    void noticeChanged();

private:
    QCoro::Task<> loadPeriod(QString selectedDate);
    void setBusy(bool busy);
    void setNotice(const QString &notice);
    static QString text(QDate date);

    ServiceContext m_context;
    bool m_busy = false;
    QDate m_first;
    QDate m_last;
    QDate m_opening;
    QString m_notice;
};
