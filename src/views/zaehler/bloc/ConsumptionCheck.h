#pragma once

#include "views/zaehler/bloc/GetZWBloc.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The reading screen's question before a value is saved that rises far above the
// current meter's loaded history ("Ungewöhnlich hoher Verbrauch"). The setting
// "checkConsumption" switches it; absent, it is on.
class ConsumptionCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The screen's holder, with the loaded history of the current meter.
    Q_PROPERTY(GetZWBloc *bloc MEMBER m_bloc NOTIFY blocChanged)

public:
    explicit ConsumptionCheck(QObject *parent = nullptr) : QObject(parent) {}

    // The question to ask before the value field's text (with its decimal comma) is
    // saved for `date` ("dd.MM.yyyy"); empty when nothing is to be asked.
    Q_INVOKABLE QString question(const QString &date, const QString &valueText) const;

    static bool isOn();
    static void switchOn(bool on);

Q_SIGNALS:
    void blocChanged();

private:
    QPointer<GetZWBloc> m_bloc;
};
