#pragma once

#include "state/LinkFlagCubit.h"

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether a box command is running; the dashboard's scan poll waits while it is set.
class BLERequestRunningCubit : public LinkFlagCubit
{
    Q_OBJECT
    Q_PROPERTY(bool requestRunning READ requestRunning NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of calling create().
    explicit BLERequestRunningCubit(QObject *parent);
    static BLERequestRunningCubit *create(QQmlEngine *, QJSEngine *);

    bool requestRunning() const { return value(); }
    Q_INVOKABLE void updateRequestRunning(bool value) { update(value); }
};
