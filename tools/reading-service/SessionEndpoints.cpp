/*
 * Registers the login, session check, logout, account and minimum-version endpoints on the table.
 * The handlers capture the ServiceState by reference, so the state must outlive the table.
 */
#include "SessionEndpoints.h"

#include "EndpointTable.h"
#include "ServiceState.h"

namespace {
// By user name and password, by PIN with an empty password, or by the text of a login QR code.
Answer requestSession(ServiceState &state, const EndpointCall &call)
{
    // The client Id is checked before the credentials, and a wrong Id gets a 401 instead of the
    // plain refusal used for bad credentials.
    if (call.body.value(QStringLiteral("Id")).toString() != state.clientId)
        return Answer::refusal(QStringLiteral("Diese App ist für den Ablesedienst nicht zugelassen."), 401);
    const QString login = call.body.value(QStringLiteral("Login")).toString();
    const UserRecord *user = state.data.authenticate(login, call.body.value(QStringLiteral("Passwort")).toString());
    if (!user)
        return Answer::refusal(QStringLiteral("Nutzername, PIN oder Passwort falsch."));
    // The session is bound to the login text as sent, which may be a PIN or QR-code text, together
    // with the matched user's own login from the data.
    return Answer::success({{QStringLiteral("sValue"), state.sessions.open(login, user->login)}});
}
} // namespace

void addSessionEndpoints(EndpointTable &table, ServiceState &state)
{
    table.add({QStringLiteral("/Session/RequestSession"),
               QHttpServerRequest::Method::Post,
               BodyKind::Json,
               {{QStringLiteral("Id"), JsonType::Text},
                {QStringLiteral("Login"), JsonType::Text},
                {QStringLiteral("Passwort"), JsonType::Text}},
               {},
               {},
               [&state](const EndpointCall &call) { return requestSession(state, call); }});

    // The table has checked the session already.
    table.add({QStringLiteral("/Session/CheckSession"),
               QHttpServerRequest::Method::Post,
               BodyKind::Json,
               sessionFields(QStringLiteral("Login")),
               QStringLiteral("Login"),
               {},
               [](const EndpointCall &) { return Answer::success(); }});

    // The table validates the session first. Removing it makes later calls with that id fail the
    // session check.
    table.add({QStringLiteral("/Session/DeleteSession"),
               QHttpServerRequest::Method::Post,
               BodyKind::Json,
               sessionFields(QStringLiteral("Login")),
               QStringLiteral("Login"),
               {},
               [&state](const EndpointCall &call) {
                   state.sessions.remove(call.body.value(QStringLiteral("SessionId")).toString());
                   return Answer::success();
               }});

    // The account object is answered exactly as it was loaded and checked.
    table.addSessionCall(QStringLiteral("/Login/Objekt"), {}, [](const EndpointCall &call) {
        return Answer::success({{QStringLiteral("Login"), call.user->account}});
    });

    // This endpoint has no body fields, session or path arguments, so any client may read the
    // version.
    table.add({QStringLiteral("/app/MinVersion"),
               QHttpServerRequest::Method::Get,
               BodyKind::None,
               {},
               {},
               {},
               [&state](const EndpointCall &) {
                   return Answer::success({{QStringLiteral("MinVersion"), state.data.minVersion}});
               }});
}
