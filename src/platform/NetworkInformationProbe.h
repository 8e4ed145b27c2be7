#pragma once

#include "platform/ConnectivityProbe.h"

#include <QObject>

#include <optional>

// The connectivity probe on the platform's network information backend, loaded
// at the first question (not at start-up). Where no backend exists the device
// counts as connected: calls then fail as transport errors and fall back to
// the local cache. Changes are told to the listener from the first question on.
class NetworkInformationProbe : public ConnectivityProbe
{
public:
    ConnectionType connectionType() const override;

private:
    mutable std::optional<bool> m_hasBackend;
    mutable QObject m_connections; // ends the backend's connection with the probe
};
