#pragma once

#include <QString>

// The keys of the settings store, in one place. Their texts are what the store file holds,
// so they never change; docs/ARCHITECTURE.md lists who writes and who reads each.
namespace settingskeys {

// ---- the session
inline const QString token = QStringLiteral("token");         // the open session's id; absent: no session
inline const QString sessionId = QStringLiteral("sessionId"); // the session id sent with every call
inline const QString loginname = QStringLiteral("loginname"); // the last login name entered or used
// The login name the open session was opened with, written together with "sessionId".
inline const QString sessionLoginname = QStringLiteral("sessionLoginname");
inline const QString userData = QStringLiteral("userData");      // the account object as JSON text
inline const QString isAbleser = QStringLiteral("isAbleser");    // the account is a meter reader's
inline const QString isMieter = QStringLiteral("isMieter");      // the account is a tenant's
inline const QString rememberMe = QStringLiteral("remember_me"); // the login name to offer next time

// ---- the reading workflow: what is chosen, handed from screen to screen
inline const QString searchLS = QStringLiteral("searchLS");         // the property list's search text
inline const QString lsNr = QStringLiteral("lsNr");                 // the chosen property
inline const QString abrVon = QStringLiteral("abrVon");             // its billing period, start
inline const QString abrBis = QStringLiteral("abrBis");             // its billing period, end
inline const QString wohnungIdent = QStringLiteral("wohnungIdent"); // the chosen apartment
inline const QString zaehlerIdent = QStringLiteral("zaehlerIdent"); // the chosen meter
inline const QString zwSaveDate = QStringLiteral("zwSaveDate");     // the date of the reading to save or delete
inline const QString zwSaveWert = QStringLiteral("zwSaveWert");     // its value; "-1" deletes
inline const QString zwDialog = QStringLiteral("zwDialog");         // the take-over info dialog is switched off
inline const QString autoNextMeter =
    QStringLiteral("autoNextMeter"); // after a save, on to the next unread meter by itself
inline const QString checkConsumption =
    QStringLiteral("checkConsumption"); // ask before saving a value far above the meter's history

// ---- the offline queue
// When the queue last went out for `loginname` (ISO 8601, UTC): the home panel's
// "Zuletzt übertragen" line.
inline QString queueLastSent(const QString &loginname)
{
    return QStringLiteral("queueLastSent_") + loginname;
}

// ---- the app
inline const QString selectedTheme = QStringLiteral("key_selected_theme"); // the theme's text form as JSON

} // namespace settingskeys
