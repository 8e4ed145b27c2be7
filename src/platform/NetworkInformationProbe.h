#pragma once

#include "platform/ConnectivityProbe.h"

// The connectivity probe on the platform's network information backend.
// Where no backend exists the device counts as connected: calls then fail
// as transport errors and fall back to the local cache.
class NetworkInformationProbe : public ConnectivityProbe
{
public:
    NetworkInformationProbe();
    ConnectionType connectionType() const override;

private:
    bool m_hasBackend = false;
};
