#pragma once

#include <QObject>

// The QObject side of every state holder: QML binds to the holder's
// properties, which all change together with stateChanged().
class StateNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void stateChanged();
};
