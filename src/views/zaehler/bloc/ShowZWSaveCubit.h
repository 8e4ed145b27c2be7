#pragma once

#include "state/StateHolder.h"

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

struct ShowZWSaveState {
    bool show = false;
    bool operator==(const ShowZWSaveState &) const = default;
};

// Whether the reading screen offers its save button. Lives for the whole run.
class ShowZWSaveCubit : public StateNotifier, public Cubit<ShowZWSaveState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool show READ show NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of calling create().
    explicit ShowZWSaveCubit(QObject *parent);
    static ShowZWSaveCubit *create(QQmlEngine *, QJSEngine *);

    bool show() const { return state().show; }
    Q_INVOKABLE void showZWBtn(bool flag);
};
