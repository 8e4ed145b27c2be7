#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "views/menu/bloc/MenuBloc.h"

// The state of the home screen. Made with the screen: it reads the login name kept
// under "loginname" and makes today the reading date of the reading workflow.
class HomeScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString loginName READ loginName CONSTANT)

public:
    explicit HomeScreenState(QObject *parent = nullptr);

    QString loginName() const { return m_loginName; }

    // "Willkommen " and the first name, or the last name when there is no first name;
    // "Willkommen" alone when neither is known.
    Q_INVOKABLE static QString greeting(const QString &vorname, const QString &name);

    // Opens the login name's consumption statistics in the system browser (desktops).
    Q_INVOKABLE void openStatisticsInBrowser() const;

    // Ends the session and forgets the account's roles at once, before the service answers.
    Q_INVOKABLE void logout();

private:
    QString m_loginName;
    MenuBloc m_menu;
};
