/*
 * Reads and writes the session id together with the login name it belongs to, each time through a
 * fresh SharedPref object over the one shared settings store.
 */
#include "utilities/SessionBinding.h"

#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

SessionBinding SessionBinding::read()
{
    const SharedPref prefs;
    // A missing id reads as empty, so isOpen() is false.
    const QString sessionId = prefs.getStringValueSF(settingskeys::sessionId).value_or(QString());
    const std::optional<QString> boundName = prefs.getStringValueSF(settingskeys::sessionLoginname);
    const QString loginname =
        boundName ? *boundName : prefs.getStringValueSF(settingskeys::loginname).value_or(QString());
    return {loginname, sessionId};
}

bool SessionBinding::open(const QString &loginname, const QString &sessionId)
{
    return SharedPref().addStringValuesToSF({{settingskeys::token, sessionId},
                                             {settingskeys::sessionId, sessionId},
                                             {settingskeys::sessionLoginname, loginname},
                                             {settingskeys::loginname, loginname}});
}

bool SessionBinding::closeSessionId()
{
    // "token" and "loginname" are left untouched.
    return SharedPref().addStringValuesToSF(
        {{settingskeys::sessionId, QString()}, {settingskeys::sessionLoginname, QString()}});
}
