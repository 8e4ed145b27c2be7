#pragma once

#include "Endpoint.h"

#include <QList>

#include <optional>

struct ServiceState;
class QHttpServerRequest;

// The endpoints of the service and the checks every request passes before its
// endpoint sees it: path, method, content type, JSON body, keys and their types,
// and the session. A request that fails a check gets "bSuccess" false and a
// German message.
class EndpointTable
{
public:
    explicit EndpointTable(ServiceState &state) : m_state(state) {}

    void add(Endpoint endpoint);
    // A POST with a JSON body that starts with "Loginname" and "SessionId", followed by the fields.
    void addSessionCall(const QString &path, const QList<FieldRule> &fields,
                        std::function<Answer(const EndpointCall &)> handle);
    // The endpoint serving the path (exactly, or followed by its path arguments).
    const Endpoint *find(const QString &path) const;
    // sessionExpired makes the call's session count as expired whatever its state.
    Answer answer(const QHttpServerRequest &request, bool sessionExpired) const;

    static const QString noSessionMessage;

private:
    // The refusal when the request fails a check; otherwise fills the call.
    std::optional<Answer> check(const Endpoint &endpoint, const QHttpServerRequest &request, bool sessionExpired,
                                EndpointCall &call) const;

    ServiceState &m_state;
    QList<Endpoint> m_endpoints;
};
