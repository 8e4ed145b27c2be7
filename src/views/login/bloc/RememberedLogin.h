#pragma once

#include "platform/CredentialStore.h"
#include "utilities/SharedPref.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The login data kept by "Login speichern": the box and the name in the
// settings store, the password in the protected credential store only.
// An instance may go away while its calls run; the credential store may not.
class RememberedLogin
{
public:
    struct Data {
        bool remember = false;
        QString loginname;
        QString password;
        bool operator==(const Data &) const = default;
    };

    explicit RememberedLogin(CredentialStore &store = CredentialStore::current());

    // What is to be put into the login form: name and password only when the box
    // was ticked. A password that cannot be read counts as none (the reason is printed).
    QCoro::Task<Data> load();
    // Keeps the box and the name when a login is sent. With the box unticked a stored
    // password is removed at once: the user asked not to keep it.
    QCoro::Task<> saveChoice(bool remember, QString loginname);
    // After a login the service accepted with the box ticked: keeps the password where it
    // can be protected (an empty one removes the stored one). Where it cannot, the user is
    // told once per run that it is not remembered.
    QCoro::Task<> keepPassword(QString password);

    // The credential entry that holds the password.
    static inline const QString passwordEntry = QStringLiteral("password");

private:
    CredentialStore &m_store;
    SharedPref m_prefs;
};
