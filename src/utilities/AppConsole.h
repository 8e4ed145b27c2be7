#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The app's console for QML: AppConsole.print("Tapped") writes one plain line.
class AppConsole : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE void print(const QString &line) const;
};
