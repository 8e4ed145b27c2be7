#pragma once

#include "views/main/bloc/StartScreenState.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The app-wide handle on the start screen's state; null while no start screen exists.
class StartScreenHandle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(StartScreenState *state READ state NOTIFY stateChanged)

public:
    static StartScreenHandle &instance();
    static StartScreenHandle *create(QQmlEngine *, QJSEngine *);

    StartScreenState *state() const { return m_state; }
    void setState(StartScreenState *state);

Q_SIGNALS:
    void stateChanged();

private:
    explicit StartScreenHandle(QObject *parent) : QObject(parent) {}
    QPointer<StartScreenState> m_state;
};
