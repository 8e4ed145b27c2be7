// Repository: construction, transport, the common body parts, the connectivity test
// and the session calls.
#include "api/Repository.h"

#include "BuildConfig.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "api/ServiceRefusal.h"
#include "platform/ConnectivityProbe.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/ServiceConfig.h"
#include "utilities/SessionBinding.h"
#include "utilities/SettingsKeys.h"

#include <QJsonDocument>

// The context's network manager is dereferenced here, so it must be set; the endpoint set depends
// on whether the scope is ApartmentMeters, which also sets m_isZaehlerView.
Repository::Repository(ServiceContext context, MeterScope scope)
    : m_context(std::move(context)), m_http(*m_context.network), m_isZaehlerView(scope == MeterScope::ApartmentMeters),
      m_endpoints(Endpoints::make(serviceconfig::baseUrl(), m_isZaehlerView)),
      m_clientId(QString::fromLatin1(buildconfig::clientId))
{
}

// Every session call below posts through this wrapper to the shared HttpClient; onceSent is handed
// on unchanged.
QCoro::Task<HttpResult> Repository::makeHttpRequest(QUrl url, OrderedMap body, std::function<void()> onceSent)
{
    co_return co_await m_http.post(std::move(url), std::move(body), std::move(onceSent));
}

QCoro::Task<HttpResult> Repository::getHttpRequest(QUrl url)
{
    co_return co_await m_http.get(std::move(url));
}

// The session is read afresh from SessionBinding on each call, and the pair comes as (sessionId,
// loginname), the order every caller destructures.
std::pair<QString, QString> Repository::getLoginCredentials() const
{
    const SessionBinding session = SessionBinding::read();
    return {session.sessionId, session.loginname};
}

// Body for calls that name the user under "Loginname"; the session calls below build their own
// bodies with "Login" instead.
OrderedMap Repository::credentialsBody() const
{
    const auto [sessionId, loginname] = getLoginCredentials();
    return OrderedMap{{QStringLiteral("Loginname"), OrderedMap::text(loginname)},
                      {QStringLiteral("SessionId"), OrderedMap::text(sessionId)}};
}

QString Repository::chosenProperty() const
{
    return m_prefs.getStringValueSF(settingskeys::lsNr).value_or(QString());
}

// Adds the chosen property as "LSNr" to a request body; with no choice stored, it goes out as an
// empty text.
OrderedMap Repository::withChosenProperty(OrderedMap body) const
{
    body.insert(QStringLiteral("LSNr"), OrderedMap::text(chosenProperty()));
    return body;
}

// Answers only whether any connection type exists; the session check's own result is dropped, so a
// refused session still yields true after checkSession has closed it.
QCoro::Task<bool> Repository::checkConnection()
{
    if (m_context.probe->connectionType() == ConnectionType::None) {
        console::print(QStringLiteral("Offline"));
        co_return false;
    }
    co_await checkSession();
    co_return true;
}

// Every exception raised in the try, the 401 one thrown there too, is printed by the catch and
// replaced by "Authentication Error" at the end.
QCoro::Task<std::optional<QString>> Repository::login(QString userName, QString password, bool showError)
{
    OrderedMap body{{QStringLiteral("Id"), m_clientId},
                    {QStringLiteral("Login"), OrderedMap::text(userName)},
                    {QStringLiteral("Passwort"), OrderedMap::text(password)}};
    try {
        const ServiceAnswer answer =
            ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.requestSession, std::move(body)));
        const bool success = answer.success();
        // Only a non-empty text opens a session; any other "sValue" is a refused login.
        const QJsonValue sessionId = answer.object().value(QStringLiteral("sValue"));
        // Example: status 200 with bSuccess true but sValue "" gives opens false, so the call
        // shows the toast (when asked to) and returns nothing.
        const bool opens = success && sessionId.isString() && !sessionId.toString().isEmpty();
        if (answer.statusIsOk() && opens)
            co_return sessionId.toString();
        if (answer.statusCode() == 401)
            throw ServiceError(QStringLiteral("Error: 401!"));
        if (!opens && showError)
            showErrorToast(QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch."));
        co_return std::nullopt;
    } catch (const std::exception &error) {
        printException(QStringLiteral("Exception login!!! : "), error);
    }
    throw ServiceError(QStringLiteral("Authentication Error"));
}

// A non-boolean "bSuccess" throws inside the try, so, like a transport failure, it counts as valid
// and leaves m_lastSuccess untouched.
QCoro::Task<bool> Repository::checkSession()
{
    const auto [sessionId, loginname] = getLoginCredentials();
    OrderedMap body{{QStringLiteral("Login"), OrderedMap::text(loginname)},
                    {QStringLiteral("SessionId"), OrderedMap::text(sessionId)}};
    bool success = true;
    try {
        const ServiceAnswer answer =
            ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.checkSession, std::move(body)));
        success = answer.success();
    } catch (const std::exception &error) {
        // A session that cannot be checked counts as valid: working offline never logs out.
        console::print(QStringLiteral("Offline: ") + errorText(error));
        co_return true;
    }
    // Only an answer the service gave updates m_lastSuccess; a refusal then closes the session
    // through endExpiredSession.
    m_lastSuccess = success;
    if (!success)
        endExpiredSession();
    co_return success;
}

void Repository::endExpiredSession()
{
    // Calls that overlap can all meet the ended session: the first one closes it and tells the
    // user; the others find it closed already (no "token") and stay quiet.
    const bool stillOpen = m_prefs.getStringValueSF(settingskeys::token).has_value();
    if (!stillOpen)
        return;
    showInfoToast(QStringLiteral("Sitzung ist abgelaufen. Sie wurden abgemeldet."));
    if (m_context.sessionExpired)
        m_context.sessionExpired();
}

QCoro::Task<bool> Repository::deleteSession()
{
    const auto [sessionId, loginname] = getLoginCredentials();
    co_return co_await deleteSession(loginname, sessionId);
}

// A failed or unreadable answer is printed and counts as deleted, so the result is true whenever
// no answer is read; a readable answer also sets m_lastSuccess.
QCoro::Task<bool> Repository::deleteSession(QString loginname, QString sessionId)
{
    OrderedMap body{{QStringLiteral("Login"), OrderedMap::text(loginname)},
                    {QStringLiteral("SessionId"), OrderedMap::text(sessionId)}};
    try {
        const ServiceAnswer answer =
            ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.deleteSession, std::move(body)));
        m_lastSuccess = answer.success();
        co_return *m_lastSuccess;
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Offline: ") + errorText(error));
    }
    co_return true;
}

// Online, the account is fetched, and its "Login" object is stored in the settings and returned;
// offline, the last stored object is used. Every failure is printed and rethrown.
QCoro::Task<AccountModel> Repository::getAccountInfo()
{
    OrderedMap body = credentialsBody();
    const bool online = co_await checkConnection();
    try {
        if (online) {
            const ServiceAnswer answer =
                ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.accountInfo, std::move(body)));
            answer.success(); // must be a boolean, but does not change the course
            const QJsonValue login = answer.object().value(QStringLiteral("Login"));
            // A missing "Login" with bSuccess not true and a non-empty "sMessage" becomes a
            // ServiceRefusal carrying that message; any other missing "Login" is a plain
            // ServiceError.
            if (!login.isObject() && !answer.succeeded() && !answer.message().isEmpty())
                throw ServiceRefusal(answer.message());
            if (!login.isObject())
                throw ServiceError(QStringLiteral("TypeError: \"Login\" is not an object"));
            // Stored so that the offline branch below can answer with it later.
            m_prefs.addJsonToSF(login.toObject());
            co_return AccountModel::fromJson(login.toObject());
        }
        const std::optional<QJsonObject> stored = m_prefs.getJsonSF();
        if (!stored)
            throw ServiceError(QStringLiteral("No account data is stored"));
        co_return AccountModel::fromJson(*stored);
    } catch (const std::exception &error) {
        printException(QStringLiteral("Exception getAccountInfo!!! : "), error);
        throw;
    }
}

// Not wrapped in try, so transport and format errors from decode reach the caller. Without status
// 200/201 and bSuccess true the answer is 0; with them, an absent "MinVersion" comes back as an
// undefined value.
QCoro::Task<QJsonValue> Repository::getMinVersion()
{
    const ServiceAnswer answer = ServiceAnswer::decode(co_await getHttpRequest(m_endpoints.minVersion));
    if (answer.statusIsOk() && answer.succeeded())
        co_return answer.object().value(QStringLiteral("MinVersion"));
    co_return QJsonValue(0);
}
