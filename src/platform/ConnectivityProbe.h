#pragma once

#include <functional>

// The device's network connection as far as the platform knows it: "none"
// or connected by some medium. The service client asks before each call.
enum class ConnectionType { None, Connected };

class ConnectivityProbe
{
public:
    using ChangeListener = std::function<void(ConnectionType)>;

    virtual ~ConnectivityProbe() = default;
    virtual ConnectionType connectionType() const = 0;
    // Told whenever the connection type changes (one listener; empty stops telling).
    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

protected:
    void notifyChange(ConnectionType type) const
    {
        if (m_listener)
            m_listener(type);
    }

private:
    ChangeListener m_listener;
};
