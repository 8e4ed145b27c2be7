#pragma once

// The device's network connection as far as the platform knows it: "none"
// or connected by some medium. The service client asks before each call.
enum class ConnectionType { None, Connected };

class ConnectivityProbe
{
public:
    virtual ~ConnectivityProbe() = default;
    virtual ConnectionType connectionType() const = 0;
};
