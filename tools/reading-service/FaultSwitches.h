#pragma once

#include "Fault.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// The faults switched on, per endpoint path or for every endpoint.
class FaultSwitches
{
public:
    // An empty path switches the fault on for every endpoint; a fault for the path wins over it.
    void set(const Fault &fault, const QString &endpointPath = {});
    void clear();
    // The fault for the next request to the endpoint, counting it as used.
    std::optional<Fault> take(const QString &endpointPath);

    // The answer with the fault's wrong-typed field.
    static QJsonObject withWrongType(const QJsonObject &answer, const QString &field, const QJsonValue &value);

private:
    QHash<QString, Fault> m_faults; // "" holds the fault for every endpoint
};
