#pragma once

#include "state/LinkFlagCubit.h"

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether the box is connected, as the dashboard last saw its connection state.
class BLEConnectedCubit : public LinkFlagCubit
{
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of calling create().
    explicit BLEConnectedCubit(QObject *parent);
    static BLEConnectedCubit *create(QQmlEngine *, QJSEngine *);

    bool isConnected() const { return value(); }
    Q_INVOKABLE void updateBLEConnection(bool value) { update(value); }
};
