/*
 * Drives the login screen's two steps, the QR login and the remembered login on top of a LoginBloc
 * the screen sets. start() fills the form from RememberedLogin in the background. anmelden() first
 * tries the name alone, and on a refusal it shows the password field. With both fields it hands
 * the login to loginRemembering and resets the form at once. Every coroutine that awaits checks a
 * QPointer to this object afterwards, because the screen can be gone by the time the answer comes.
 */
#include "views/login/bloc/LoginScreenState.h"

#include "platform/Scanner.h"
#include "utilities/Messages.h"
#include "views/login/bloc/QrLoginPayload.h"
#include "views/login/bloc/RememberedLogin.h"

#include <QPointer>

#include <optional>

namespace {

// Logs in and, when the service opened a session while "Login speichern" was ticked, keeps
// the password. Runs apart from the screen state, which goes away once the session opens.
// No value when no answer came (LoginBloc has told the user).
QCoro::Task<std::optional<bool>> loginRemembering(QPointer<LoginBloc> bloc, QString name, QString password,
                                                  bool remember, bool showError)
{
    // With no bloc left, the answer is a refusal.
    if (!bloc)
        co_return false;
    bool opening = false;
    try {
        opening = co_await bloc->login(name, password, showError);
    } catch (const std::exception &) {
        // A thrown login becomes "no answer". Callers tell this apart from false, which means
        // refused.
        co_return std::nullopt;
    }
    // The password is kept only for an opened session with the box ticked.
    if (opening && remember)
        co_await RememberedLogin().keepPassword(password);
    co_return opening;
}

} // namespace

LoginScreenState::LoginScreenState(QObject *parent) : QObject(parent)
{
}

void LoginScreenState::setLoginBloc(LoginBloc *loginBloc)
{
    if (loginBloc == m_loginBloc)
        return;
    m_loginBloc = loginBloc;
    Q_EMIT loginBlocChanged();
}

void LoginScreenState::setNameText(const QString &text)
{
    if (text == m_nameText)
        return;
    // This keeps the never-null rule. QString() compares equal to "", so a null text on an empty
    // field returns early above and emits nothing.
    m_nameText = text.isNull() ? QStringLiteral("") : text;
    Q_EMIT nameTextChanged();
}

void LoginScreenState::setPasswordText(const QString &text)
{
    if (text == m_passwordText)
        return;
    m_passwordText = text.isNull() ? QStringLiteral("") : text;
    Q_EMIT passwordTextChanged();
}

void LoginScreenState::setRememberLogin(bool remember)
{
    if (remember == m_rememberLogin)
        return;
    m_rememberLogin = remember;
    Q_EMIT rememberLoginChanged();
}

void LoginScreenState::setPasswordVisible(bool visible)
{
    if (visible == m_passwordVisible)
        return;
    m_passwordVisible = visible;
    Q_EMIT passwordVisibleChanged();
}

void LoginScreenState::setLastScanResult(const QString &text)
{
    if (text == m_lastScanResult)
        return;
    m_lastScanResult = text;
    Q_EMIT lastScanResultChanged();
}

void LoginScreenState::start()
{
    // The remembered login arrives later, so the field is empty now.
    if (m_passwordText.isEmpty() && !m_focusPassword) {
        m_focusPassword = true;
        Q_EMIT focusPasswordChanged();
    }
    // The task is not awaited. It runs up to its first suspension, and the form is filled when the
    // load finishes.
    loadRememberedLogin();
}

QCoro::Task<> LoginScreenState::loadRememberedLogin()
{
    QPointer<LoginScreenState> alive(this);
    const RememberedLogin::Data remembered = co_await RememberedLogin().load();
    // If the box was unticked or the screen is gone, the form stays as it is.
    if (!alive || !remembered.remember)
        co_return;
    setRememberLogin(true);
    // A remembered password skips the first step, so the name is not tried on its own as a PIN.
    if (!remembered.password.isEmpty())
        setPasswordVisible(true);
    setNameText(remembered.loginname);
    setPasswordText(remembered.password);
}

void LoginScreenState::anmelden()
{
    runAnmelden();
}

QCoro::Task<> LoginScreenState::runAnmelden()
{
    // The choice is stored before any check, so even a form that is refused below keeps the box
    // and the name.
    RememberedLogin().saveChoice(m_rememberLogin, m_nameText); // not awaited
    if (!m_loginBloc)
        co_return;

    // First step: the password field is hidden and only the name is checked.
    if (!m_passwordVisible) {
        if (!hasLoginLength(m_nameText)) {
            showErrorToast(QStringLiteral("Nutzernamen eingeben"));
            co_return;
        }
        // The name alone may be a PIN: try it without error messages.
        QPointer<LoginScreenState> alive(this);
        // There are three outcomes: nullopt means no answer, false means refused, true means a
        // session is opening. opening == false holds only for an actual false.
        const std::optional<bool> opening =
            co_await loginRemembering(m_loginBloc, m_nameText, m_passwordText, m_rememberLogin, false);
        // Without an answer the first step stays; a refusal asks for the password.
        if (alive && opening == false)
            setPasswordVisible(true);
        co_return;
    }

    // Second step: both fields need at least minimumLoginLength characters.
    if (!hasLoginLength(m_nameText) || !hasLoginLength(m_passwordText)) {
        showErrorToast(QStringLiteral("Nutzernamen und Passwort korrekt eingeben."));
        co_return;
    }
    // The arguments are copies, so clearing the fields below does not change the login in flight.
    // Its refusal is shown, since showError is true.
    loginRemembering(m_loginBloc, m_nameText, m_passwordText, m_rememberLogin, true); // not awaited
    // The form goes straight back to the first step, empty, without waiting for the answer.
    setPasswordVisible(false);
    setNameText(QString());
    setPasswordText(QString());
}

void LoginScreenState::qrLogin()
{
    runQrLogin();
}

QCoro::Task<> LoginScreenState::runQrLogin()
{
    QPointer<LoginScreenState> alive(this);
    // A cancelled scan gives no value, and nothing changes.
    const std::optional<QString> scanned = co_await Scanner::current().scan(QStringLiteral("Abbrechen"));
    if (!alive || !scanned)
        co_return;
    // The raw scan is kept even when no login name can be taken from it.
    setLastScanResult(*scanned);
    setPasswordText(QString());
    const QString name = qrLoginName(*scanned);
    if (name.isEmpty() || !m_loginBloc)
        co_return;
    // The password is always empty here. The third argument passes whether the second step was on
    // show before the step is reset below.
    m_loginBloc->startLogin(name, QStringLiteral(""), m_passwordVisible);
    setPasswordVisible(false);
}
