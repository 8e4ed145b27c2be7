#pragma once

#include "state/LinkFlagCubit.h"

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether the dashboard's scan view is active; its scan poll runs only then.
class BLEisZaehlerScanningCubit : public LinkFlagCubit
{
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of calling create().
    explicit BLEisZaehlerScanningCubit(QObject *parent);
    static BLEisZaehlerScanningCubit *create(QQmlEngine *, QJSEngine *);

    bool isScanning() const { return value(); }
    Q_INVOKABLE void updateScanning(bool value) { update(value); }
};
