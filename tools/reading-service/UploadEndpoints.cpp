/*
 * Registers the endpoints for a property's data-point GUID, for the data-point list behind that
 * GUID, and for file uploads. /LS/GUID needs a session and a visible property. /box/datenpunkt
 * takes only the GUID and answers every data point combined with the shared upload account.
 * /vBox/Upload checks that account from its path and keeps the bytes in state.uploads for tests to
 * inspect.
 */
#include "UploadEndpoints.h"

#include "EndpointTable.h"
#include "ServiceState.h"

#include <QJsonArray>

namespace {
Answer propertyGuid(ServiceState &state, const EndpointCall &call)
{
    Answer refusal;
    const PropertyRecord *property = state.visibleProperty(call, refusal);
    if (!property)
        return refusal;
    // The loader demands a GUID only when a property has data points, so a property may lack one.
    // This refusal covers that case.
    if (property->guid.isEmpty())
        return Answer::refusal(
            QStringLiteral("Für die Liegenschaft %1 ist kein Datenpunkt eingerichtet.").arg(property->nr));
    return Answer::success({{QStringLiteral("sValue"), property->guid}});
}

// The call carries no session: the GUID itself is the key to the data points.
Answer dataPoints(ServiceState &state, const EndpointCall &call)
{
    const PropertyRecord *property = state.data.propertyByGuid(call.body.value(QStringLiteral("ID")).toString());
    if (!property)
        return Answer::refusal(QStringLiteral("Unbekannte Datenpunkt-Kennung."));
    const UploadAccount &account = state.data.upload;
    QJsonArray list;
    // Each entry repeats the single upload account's host, user and password beside the data
    // point's own values. The port is sent as text.
    for (const DataPointRecord &dataPoint : property->dataPoints) {
        list.append(QJsonObject{{QStringLiteral("Adapter"), dataPoint.adapter},
                                {QStringLiteral("FTPPass"), account.password},
                                {QStringLiteral("FTPPfad"), dataPoint.path},
                                {QStringLiteral("FTPUser"), account.user},
                                {QStringLiteral("Filter"), dataPoint.filter},
                                {QStringLiteral("Host"), account.host},
                                {QStringLiteral("Ident"), dataPoint.ident},
                                {QStringLiteral("Port"), QString::number(account.port)}});
    }
    return Answer::success({{QStringLiteral("Datenpunkte"), list}});
}

// The file's bytes are the body; the upload account travels in the path.
Answer upload(ServiceState &state, const EndpointCall &call)
{
    const UploadAccount &account = state.data.upload;
    // The two path arguments arrive in the order declared at registration: first "Benutzer", then
    // "Passwort". Both must equal the loaded upload account, or the call gets a 401.
    if (call.pathArguments.at(0) != account.user || call.pathArguments.at(1) != account.password)
        return Answer::refusal(QStringLiteral("Upload-Zugang ungültig."), 401);
    // An empty body is refused with 400 before anything is stored.
    if (call.rawBody.isEmpty())
        return Answer::refusal(QStringLiteral("Die Datei ist leer."), 400);
    // Each accepted file is appended, so repeated uploads all stay in state.uploads in arrival
    // order.
    state.uploads.append({account.user, call.rawBody});
    return Answer::success({{QStringLiteral("sMessage"), QStringLiteral("Datei empfangen.")},
                            {QStringLiteral("iValue"), qint64(call.rawBody.size())}});
}
} // namespace

void addUploadEndpoints(EndpointTable &table, ServiceState &state)
{
    // Routed through addSessionCall with the property number field, so visibleProperty can read
    // "LSNr" from the body.
    table.addSessionCall(QStringLiteral("/LS/GUID"), {propertyNumberField},
                         [&state](const EndpointCall &call) { return propertyGuid(state, call); });
    table.add({QStringLiteral("/box/datenpunkt"),
               QHttpServerRequest::Method::Post,
               BodyKind::Json,
               {{QStringLiteral("ID"), JsonType::Text}},
               {},
               {},
               [&state](const EndpointCall &call) { return dataPoints(state, call); }});
    table.add({QStringLiteral("/vBox/Upload"),
               QHttpServerRequest::Method::Post,
               BodyKind::Binary,
               {},
               {},
               {QStringLiteral("Benutzer"), QStringLiteral("Passwort")},
               [&state](const EndpointCall &call) { return upload(state, call); }});
}
