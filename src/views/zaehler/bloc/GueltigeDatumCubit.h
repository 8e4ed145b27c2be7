#pragma once

#include "state/StateHolder.h"

#include <QString>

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
    Q_PROPERTY(QString von READ von NOTIFY stateChanged)
    Q_PROPERTY(QString bis READ bis NOTIFY stateChanged)
public:
    explicit GueltigeDatumCubit(QObject *parent);

    QString von() const { return state().von; }
    QString bis() const { return state().bis; }
};
