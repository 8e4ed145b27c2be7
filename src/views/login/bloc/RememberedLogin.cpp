/*
 * Reads and writes the "Login speichern" data. The box and the name go to SharedPref, and the
 * password goes to the CredentialStore entry passwordEntry. saveChoice runs when a login is sent,
 * and keepPassword runs after an accepted one.
 */
#include "views/login/bloc/RememberedLogin.h"

#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"

namespace {

// This flag is shared by all instances, so the notice appears once per process.
bool toldPasswordNotRemembered = false;

} // namespace

RememberedLogin::RememberedLogin(CredentialStore &store) : m_store(store)
{
}

QCoro::Task<RememberedLogin::Data> RememberedLogin::load()
{
    // Never stored before the first "Anmelden": nothing to fill in, and nothing wrong.
    if (!m_prefs.getBoolValueSF(settingskeys::rememberMe).value_or(false))
        co_return Data{};
    // With the box ticked, a missing name or password still yields remember = true with empty
    // texts.
    Data data{true, m_prefs.getStringValueSF(settingskeys::loginname).value_or(QString()), {}};
    try {
        // A password the store reports as absent becomes empty.
        data.password = (co_await m_store.read(passwordEntry)).value_or(QString());
    } catch (const std::exception &error) {
        // Without its password the login is still worth filling in.
        console::print(QStringLiteral("Remembered login: the password could not be read: ") +
                       QString::fromUtf8(error.what()));
    }
    co_return data;
}

QCoro::Task<> RememberedLogin::saveChoice(bool remember, QString loginname)
{
    m_prefs.addBoolToSF(settingskeys::rememberMe, remember);
    m_prefs.addStringValueToSF(settingskeys::loginname, loginname);
    // Unticking removes the stored password right away. With the box ticked, the password waits
    // for keepPassword.
    if (!remember)
        co_await m_store.remove(passwordEntry);
}

QCoro::Task<> RememberedLogin::keepPassword(QString password)
{
    // An empty password clears the entry instead of being written.
    if (password.isEmpty()) {
        co_await m_store.remove(passwordEntry);
        co_return;
    }
    const bool kept = co_await m_store.write(passwordEntry, password);
    // A write the store refuses is reported only the first time.
    if (!kept && !toldPasswordNotRemembered) {
        toldPasswordNotRemembered = true;
        showInfoToast(QStringLiteral(
            "Das Passwort kann auf diesem Gerät nicht geschützt gespeichert werden und wird daher nicht gemerkt."));
    }
}
