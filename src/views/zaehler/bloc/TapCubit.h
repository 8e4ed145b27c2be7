#pragma once

#include "state/StateHolder.h"

#include <QString>

#include <optional>

struct TapState {
    QString date; // "dd.MM.yyyy"
    bool operator==(const TapState &) const = default;
};

// The reading date the user picked; today's date at start. Lives for the
// whole run, so a date picked for one meter stays picked for the next.
class TapCubit : public StateNotifier, public Cubit<TapState>
{
    Q_OBJECT
    Q_PROPERTY(QString date READ date NOTIFY stateChanged)
public:
    explicit TapCubit(QObject *parent);

    QString date() const { return state().date; }
    // A missing date keeps the current one.
    void sendData(std::optional<QString> date);
    Q_INVOKABLE void sendDate(const QString &date) { sendData(date); }
};
