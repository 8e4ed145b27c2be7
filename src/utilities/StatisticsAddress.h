#pragma once

#include <QString>
#include <QUrl>

// The address of the tenant portal's consumption statistics of a login name: the portal
// address with the login name appended, percent-encoded, so that whatever a name holds
// ('&', '#', '/', '?', spaces, ...) it stays the value of the address and cannot change
// where the address leads. The home screen opens it in the browser on desktops, the
// statistics module in its web view.
namespace statisticsaddress {

// The portal address of the build settings.
QString builtInPortal();

// The portal address followed by the percent-encoded login name.
QUrl address(const QString &portalAddress, const QString &loginName);

// The login name of the session: the app-wide one, set when a session is opened by a
// login, else the one kept under "loginname" (a restored session), else "".
QString sessionLoginName();

} // namespace statisticsaddress
