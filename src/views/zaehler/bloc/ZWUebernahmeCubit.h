#pragma once

#include "state/StateHolder.h"

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

struct ZWUebernahmeState {
    bool show = false; // the reading screen shows its take-over button
    bool operator==(const ZWUebernahmeState &) const = default;
};

// Whether the reading screen offers to take the property's readings over into
// billing. Lives for the whole run.
class ZWUebernahmeCubit : public StateNotifier, public Cubit<ZWUebernahmeState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool show READ show NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of calling create().
    explicit ZWUebernahmeCubit(QObject *parent);
    static ZWUebernahmeCubit *create(QQmlEngine *, QJSEngine *);

    bool show() const { return state().show; }
    Q_INVOKABLE void updateZWBtnState(bool flag) { emitState({flag}); }
};
