#pragma once

#include "platform/ConnectivityProbe.h"

// A probe whose answer is switched by hand: for tests and benchmarks.
class FakeConnectivityProbe : public ConnectivityProbe
{
public:
    explicit FakeConnectivityProbe(bool online = true) : m_online(online) {}

    // Tells the listener when the answer changes, as the platform's probe does.
    void setOnline(bool online)
    {
        if (online == m_online)
            return;
        m_online = online;
        notifyChange(online ? ConnectionType::Connected : ConnectionType::None);
    }
    bool isOnline() const { return m_online; }
    // How often the probe was asked.
    int queries() const { return m_queries; }

    ConnectionType connectionType() const override
    {
        ++m_queries;
        return m_online ? ConnectionType::Connected : ConnectionType::None;
    }

private:
    bool m_online;
    mutable int m_queries = 0;
};
