#pragma once

#include "platform/ConnectivityProbe.h"

// A probe whose answer is switched by hand: for tests and benchmarks.
class FakeConnectivityProbe : public ConnectivityProbe
{
public:
    explicit FakeConnectivityProbe(bool online = true) : m_online(online) { }

    void setOnline(bool online) { m_online = online; }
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
