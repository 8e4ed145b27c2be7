#pragma once

#include "api/ServiceContext.h"
#include "state/Broadcast.h"
#include "views/login/bloc/LoginValidators.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AuthBloc;

// The state of one login form: the two inputs with their validation, the
// loading signal and the login, which hands a new session to the session state.
// Made by its login screen (QML: LoginBloc) and disposed with it.
class LoginBloc : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The error text of the latest user name, empty while it is accepted or none was typed.
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY usernameChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY passwordChanged)
    // The latest value of the loading signal.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    // Service calls go through the app's service context.
    explicit LoginBloc(QObject *parent = nullptr);
    // Service calls go through `context`; a new session goes to `session`.
    LoginBloc(ServiceContext context, AuthBloc *session, QObject *parent = nullptr);
    ~LoginBloc() override;

    Q_INVOKABLE void changeUsername(const QString &text);
    Q_INVOKABLE void changePassword(const QString &text);

    // The inputs through their validators; a new listener gets the latest value first.
    ReplayBroadcast<ValidatedText> &username() { return m_username; }
    ReplayBroadcast<ValidatedText> &password() { return m_password; }
    // true while a login is under way. No replay.
    Broadcast<bool> &loadingSignal() { return m_loading; }

    // Logs in with error messages when both texts have at least five characters;
    // does nothing at all otherwise. A missing text is the latest of its input.
    void submit(std::optional<QString> userName = std::nullopt, std::optional<QString> password = std::nullopt);
    Q_INVOKABLE void submit(const QString &userName, const QString &password);

    // Asks the service for a session. True when one is being opened (the session
    // state announces it shortly after), false when the service refused; throws
    // the service client's error when no answer came, after telling the user in one line.
    QCoro::Task<bool> login(QString userName, QString password, bool showError);

    // Starts a login that nobody waits for; a failure ends it without a message
    // (the service client has printed it).
    Q_INVOKABLE void startLogin(const QString &userName, const QString &password, bool showError);

    // Closes the inputs and the loading signal: later changes go nowhere.
    void dispose();

    QString usernameError() const;
    QString passwordError() const;
    bool loading() const { return m_loadingValue; }

Q_SIGNALS:
    void usernameChanged();
    void passwordChanged();
    void loadingChanged();

private:
    QCoro::Task<> runLogin(QString userName, QString password, bool showError);
    void setLoading(bool loading);

    std::optional<ServiceContext> m_context;
    QPointer<AuthBloc> m_session;
    ReplayBroadcast<QString> m_usernameInput;
    ReplayBroadcast<QString> m_passwordInput;
    ReplayBroadcast<ValidatedText> m_username;
    ReplayBroadcast<ValidatedText> m_password;
    Broadcast<bool> m_loading;
    bool m_loadingValue = false;
    bool m_disposed = false;
};
