#pragma once

#include <QObject>
#include <QString>

// The app's console for QML: AppConsole.print("Tapped") writes one plain line.
class AppConsole : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void print(const QString &line) const;
};
