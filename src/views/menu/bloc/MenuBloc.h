#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The logout action of the home screen (QML: MenuBloc, made by the screen).
class MenuBloc : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    // Starts closing the session and returns at once; the session state
    // announces the end when it is done.
    Q_INVOKABLE void logoutUser();
};
