/*
 * Routes each HTTP request to its registered endpoint and runs the checks in a fixed order:
 * method, path arguments and content type, then, for JSON bodies, parsing, keys and types, and the
 * session. The first failed check becomes a refusal with a German message, carrying a 4xx status
 * for a malformed request and status 200 with noSessionMessage for a missing session. Only a
 * request that passes every check reaches the endpoint's handle, with the body, decoded path
 * arguments and session user filled into the EndpointCall.
 */
#include "EndpointTable.h"

#include "ServiceState.h"

#include <QJsonDocument>
#include <QUrl>

// The app recognises this text of the service (it logs the user out without a dialog).
const QString EndpointTable::noSessionMessage = QStringLiteral("Check Session failed: No Session");

namespace {
// Keeps only the media type, so "Application/JSON; charset=utf-8" becomes "application/json" and
// parameters or letter case do not fail the comparisons in check.
QByteArray contentTypeOf(const QHttpServerRequest &request)
{
    const QByteArray value = request.value(QByteArrayLiteral("Content-Type"));
    return value.split(';').first().trimmed().toLower();
}
} // namespace

void EndpointTable::add(Endpoint endpoint)
{
    m_endpoints.append(std::move(endpoint));
}

void EndpointTable::addSessionCall(const QString &path, const QList<FieldRule> &fields,
                                   std::function<Answer(const EndpointCall &)> handle)
{
    // The session keys are prepended to the call's own fields, and the session login is read from
    // "Loginname".
    add({path,
         QHttpServerRequest::Method::Post,
         BodyKind::Json,
         sessionFields() + fields,
         QStringLiteral("Loginname"),
         {},
         std::move(handle)});
}

const Endpoint *EndpointTable::find(const QString &path) const
{
    // Endpoints are tried in the order they were added and the first match wins. An endpoint with
    // path arguments also matches deeper paths, so "/upload" with one argument takes "/upload/a/b"
    // here, and check then refuses it because the segment count is wrong.
    for (const Endpoint &endpoint : m_endpoints) {
        if (path == endpoint.path)
            return &endpoint;
        if (!endpoint.pathArgumentNames.isEmpty() && path.startsWith(endpoint.path + u'/'))
            return &endpoint;
    }
    return nullptr;
}

Answer EndpointTable::answer(const QHttpServerRequest &request, bool sessionExpired) const
{
    // The still-encoded path is matched, so an encoded slash inside a path argument stays within
    // one segment until check decodes it.
    const QString path = request.url().path(QUrl::FullyEncoded);
    const Endpoint *endpoint = find(path);
    if (!endpoint)
        return Answer::refusal(QStringLiteral("Unbekannte Adresse %1.").arg(request.url().path()), 404);
    EndpointCall call;
    // check fills the call only as far as it gets, and a refused call is dropped.
    if (const std::optional<Answer> refusal = check(*endpoint, request, sessionExpired, call))
        return *refusal;
    return endpoint->handle(call);
}

std::optional<Answer> EndpointTable::check(const Endpoint &endpoint, const QHttpServerRequest &request,
                                           bool sessionExpired, EndpointCall &call) const
{
    if (request.method() != endpoint.method) {
        return Answer::refusal(QStringLiteral("Die Methode %1 ist für %2 nicht erlaubt, erwartet wird %3.")
                                   .arg(QString::fromLatin1(methodName(request.method())), endpoint.path,
                                        QString::fromLatin1(methodName(endpoint.method))),
                               405);
    }

    const QString path = request.url().path(QUrl::FullyEncoded);
    // Skips the endpoint path and its slash, so "/upload/a%2Fb" under "/upload" gives ["a%2Fb"].
    // Endpoints without path arguments never use this.
    const QStringList arguments = path.mid(endpoint.path.size() + 1).split(u'/');
    if (!endpoint.pathArgumentNames.isEmpty()) {
        // A bare endpoint path, a trailing slash or an empty segment as in "/upload//x" is
        // refused, as is a wrong number of segments.
        if (path.size() <= endpoint.path.size() || arguments.size() != endpoint.pathArgumentNames.size() ||
            arguments.contains(QString())) {
            return Answer::refusal(QStringLiteral("Die Adresse muss nach %1 noch %2 enthalten.")
                                       .arg(endpoint.path, endpoint.pathArgumentNames.join(QStringLiteral(" und "))),
                                   400);
        }
        for (const QString &argument : arguments)
            call.pathArguments.append(QUrl::fromPercentEncoding(argument.toUtf8()));
    }

    const QByteArray contentType = contentTypeOf(request);
    // Binary bodies are taken as sent, without parsing. After this, Binary and None endpoints skip
    // every remaining check, including the session.
    if (endpoint.bodyKind == BodyKind::Binary) {
        if (contentType != "application/octet-stream")
            return Answer::refusal(QStringLiteral("Die Datei muss als application/octet-stream gesendet werden."), 415);
        call.rawBody = request.body();
    }
    if (endpoint.bodyKind != BodyKind::Json)
        return std::nullopt;

    if (contentType != "application/json")
        return Answer::refusal(QStringLiteral("Die Anfrage muss den Inhaltstyp application/json haben."), 415);
    const QJsonDocument document = QJsonDocument::fromJson(request.body());
    if (!document.isObject())
        return Answer::refusal(QStringLiteral("Der Inhalt der Anfrage ist kein gültiges JSON-Objekt."), 400);
    call.body = document.object();
    // Keys that no rule names are refused, so a misspelled key fails here with its name instead of
    // being ignored.
    const QString problem = checkFields(call.body, endpoint.fields, UnknownKeys::Refuse);
    if (!problem.isEmpty())
        return Answer::refusal(problem, 400);

    if (!endpoint.sessionLoginKey.isEmpty()) {
        // The session must match both its id and the login sent under the endpoint's login key,
        // and a session whose login finds no user counts as none.
        const SessionTable::Session *session =
            m_state.sessions.valid(call.body.value(QStringLiteral("SessionId")).toString(),
                                   call.body.value(endpoint.sessionLoginKey).toString());
        call.user = session ? m_state.data.userByLogin(session->userLogin) : nullptr;
        // sessionExpired refuses even a valid session, with the same message as a missing one.
        if (!call.user || sessionExpired)
            return Answer::refusal(noSessionMessage);
    }
    return std::nullopt;
}
