#pragma once

#include "utilities/SharedPref.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the reading screen hands over through the settings store: the meter of the
// current page ("zaehlerIdent") and the reading to save or delete ("zwSaveDate",
// "zwSaveWert"), which the screen's GetZWBloc reads back.
class WertScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WertScreenState(QObject *parent = nullptr) : QObject(parent) {}

    // The meter shown when the screen opens.
    Q_INVOKABLE void selectMeter(const QString &ident) const;
    // A page change to the meter at `position`.
    Q_INVOKABLE void changePage(int position, const QString &ident) const;
    // False, with a hint to the reader, when the value field is empty.
    Q_INVOKABLE static bool checkValue(const QString &valueText);
    // The reading date and the value field's text, with its decimal comma.
    Q_INVOKABLE void prepareSave(const QString &date, const QString &valueText) const;
    // The reading of `date` is to be deleted ("zwSaveWert" "-1").
    Q_INVOKABLE void prepareDelete(const QString &date) const;

private:
    SharedPref m_prefs;
};
