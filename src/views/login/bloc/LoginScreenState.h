#pragma once

#include "views/login/bloc/LoginBloc.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the login screen does besides the form: its two steps, "Anmelden",
// the QR login and the remembered login (QML: LoginScreenState, made by the
// screen together with its LoginBloc).
//
// First step: the password field is hidden and "Anmelden" tries the name alone
// (a PIN); a refusal leads to the second step, where both fields are checked
// and the login reports its refusal.
class LoginScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoginBloc *loginBloc READ loginBloc WRITE setLoginBloc NOTIFY loginBlocChanged)
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)
    Q_PROPERTY(QString passwordText READ passwordText WRITE setPasswordText NOTIFY passwordTextChanged)
    Q_PROPERTY(bool passwordVisible READ passwordVisible NOTIFY passwordVisibleChanged)
    Q_PROPERTY(bool rememberLogin READ rememberLogin WRITE setRememberLogin NOTIFY rememberLoginChanged)
    // Set when the screen started with an empty password field: the password
    // field then takes the focus whenever it is shown.
    Q_PROPERTY(bool focusPassword READ focusPassword NOTIFY focusPasswordChanged)
    Q_PROPERTY(QString lastScanResult READ lastScanResult NOTIFY lastScanResultChanged)

public:
    explicit LoginScreenState(QObject *parent = nullptr);

    LoginBloc *loginBloc() const { return m_loginBloc; }
    void setLoginBloc(LoginBloc *loginBloc);
    QString nameText() const { return m_nameText; }
    void setNameText(const QString &text);
    QString passwordText() const { return m_passwordText; }
    void setPasswordText(const QString &text);
    bool passwordVisible() const { return m_passwordVisible; }
    bool rememberLogin() const { return m_rememberLogin; }
    void setRememberLogin(bool remember);
    bool focusPassword() const { return m_focusPassword; }
    QString lastScanResult() const { return m_lastScanResult; }

    // Called once when the screen starts: loads the remembered login.
    Q_INVOKABLE void start();
    // "Anmelden", the button or the enter key in either field.
    Q_INVOKABLE void anmelden();
    // "QR-Login": scans a code and logs in with it; a cancelled scan logs nobody in.
    Q_INVOKABLE void qrLogin();

Q_SIGNALS:
    void loginBlocChanged();
    void nameTextChanged();
    void passwordTextChanged();
    void passwordVisibleChanged();
    void rememberLoginChanged();
    void focusPasswordChanged();
    void lastScanResultChanged();

private:
    QCoro::Task<> loadRememberedLogin();
    QCoro::Task<> runAnmelden();
    QCoro::Task<> runQrLogin();
    void setPasswordVisible(bool visible);
    void setLastScanResult(const QString &text);

    QPointer<LoginBloc> m_loginBloc;
    // Never null: the service client sends a null text as JSON null.
    QString m_nameText = QStringLiteral("");
    QString m_passwordText = QStringLiteral("");
    bool m_passwordVisible = false;
    bool m_rememberLogin = false;
    bool m_focusPassword = false;
    QString m_lastScanResult = QStringLiteral("unknown");
};
