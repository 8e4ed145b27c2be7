#pragma once

#include "state/StateHolder.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

struct GueltigeDatumState {
    QString von; // "Von", "dd.MM.yyyy"
    QString bis; // "Bis", "dd.MM.yyyy"
    bool operator==(const GueltigeDatumState &) const = default;
};

// A validity period from which the date field takes its first date. It keeps
// today's date for both ends for the whole run.
class GueltigeDatumCubit : public StateNotifier, public Cubit<GueltigeDatumState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString von READ von NOTIFY stateChanged)
    Q_PROPERTY(QString bis READ bis NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of calling create().
    explicit GueltigeDatumCubit(QObject *parent);
    static GueltigeDatumCubit *create(QQmlEngine *, QJSEngine *);

    QString von() const { return state().von; }
    QString bis() const { return state().bis; }
};
