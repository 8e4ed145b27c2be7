#include "views/login/bloc/LoginBloc.h"

#include "api/Repository.h"
#include "session/AuthBloc.h"
#include "utilities/Messages.h"

#include <QPointer>

#include <stdexcept>

namespace {
const QString refusedMessage = QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch.");
// No connection, a failed TLS handshake, a malformed answer: the user learns only that the
// service did not answer usably; the console line of the service client has the details.
const QString unreachableMessage =
    QStringLiteral("Der Dienst ist nicht erreichbar. Bitte prüfen Sie die Verbindung und versuchen Sie es erneut.");
} // namespace

LoginBloc::LoginBloc(QObject *parent) : QObject(parent)
{
    m_usernameInput.listen([this](const QString &text) {
        m_username.add(validateUsername(text));
        Q_EMIT usernameChanged();
    });
    m_passwordInput.listen([this](const QString &text) {
        m_password.add(validatePassword(text));
        Q_EMIT passwordChanged();
    });
}

LoginBloc::LoginBloc(ServiceContext context, AuthBloc *session, QObject *parent) : LoginBloc(parent)
{
    m_context = std::move(context);
    m_session = session;
}

LoginBloc::~LoginBloc()
{
    dispose();
}

void LoginBloc::changeUsername(const QString &text)
{
    if (!m_disposed)
        m_usernameInput.add(text);
}

void LoginBloc::changePassword(const QString &text)
{
    if (!m_disposed)
        m_passwordInput.add(text);
}

QString LoginBloc::usernameError() const
{
    return m_username.latest() ? m_username.latest()->error : QString();
}

QString LoginBloc::passwordError() const
{
    return m_password.latest() ? m_password.latest()->error : QString();
}

void LoginBloc::setLoading(bool loading)
{
    if (m_disposed)
        return;
    m_loading.add(loading);
    if (loading != m_loadingValue) {
        m_loadingValue = loading;
        Q_EMIT loadingChanged();
    }
}

void LoginBloc::submit(std::optional<QString> userName, std::optional<QString> password)
{
    const QString name = userName.value_or(m_usernameInput.latest().value_or(QStringLiteral("")));
    const QString secret = password.value_or(m_passwordInput.latest().value_or(QStringLiteral("")));
    if (!hasLoginLength(name) || !hasLoginLength(secret))
        return;
    setLoading(true);
    startLogin(name, secret, true);
}

void LoginBloc::submit(const QString &userName, const QString &password)
{
    submit(std::optional(userName), std::optional(password));
}

void LoginBloc::startLogin(const QString &userName, const QString &password, bool showError)
{
    runLogin(userName, password, showError);
}

QCoro::Task<> LoginBloc::runLogin(QString userName, QString password, bool showError)
{
    try {
        co_await login(userName, password, showError);
    } catch (const std::exception &) {
        // Told to the user and printed by login().
    }
}

QCoro::Task<bool> LoginBloc::login(QString userName, QString password, bool showError)
{
    const ServiceContext context = m_context.value_or(ServiceContext::app());
    QPointer<AuthBloc> session = m_context ? m_session : QPointer<AuthBloc>(&authBloc());
    QPointer<LoginBloc> alive(this);
    setLoading(true);
    std::optional<QString> sessionId;
    try {
        if (!context.network)
            throw std::runtime_error("No service connection is set up");
        Repository repository(context);
        // The refusal is reported below, for every kind of refusal and only once,
        // so the service client is asked not to report it too.
        sessionId = co_await repository.login(userName, password, false);
    } catch (...) {
        if (alive)
            setLoading(false);
        showErrorToast(unreachableMessage);
        throw;
    }
    if (sessionId && !sessionId->isEmpty() && session) {
        // Not awaited; the loading signal stays on until the screen goes away.
        session->openSession(userName, *sessionId);
        co_return true;
    }
    if (alive)
        setLoading(false);
    if (showError)
        showErrorToast(refusedMessage);
    co_return false;
}

void LoginBloc::dispose()
{
    m_disposed = true;
}
