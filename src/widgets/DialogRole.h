#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The roles a dialog's buttons take in its DialogButtonBox (QML: DialogRole.Accept).
// DialogButtonBox.AcceptRole works at run time, but QML's tools of Qt 6.4 cannot see the
// enumeration it comes from and flag every use. The values are Qt's, which never change
// (QPlatformDialogHelper::ButtonRole, as QDialogButtonBox::ButtonRole).
namespace DialogRoleNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(DialogRole)
enum DialogRole { Accept = 0, Reject = 1 };
Q_ENUM_NS(DialogRole)
} // namespace DialogRoleNs
