#pragma once

#include "state/LinkFlagCubit.h"

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether the larger transfer unit has been asked for on this connection.
class BLERequestedMTUCubit : public LinkFlagCubit
{
    Q_OBJECT
    Q_PROPERTY(bool mtuRequested READ mtuRequested NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of calling create().
    explicit BLERequestedMTUCubit(QObject *parent);
    static BLERequestedMTUCubit *create(QQmlEngine *, QJSEngine *);

    bool mtuRequested() const { return value(); }
    Q_INVOKABLE void updateMTU(bool value) { update(value); }
};
