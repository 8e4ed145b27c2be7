#pragma once

#include <QObject>
#include <QString>

// Tells who shows something drawn from the local store that a collection changed:
// after each write outside a transaction, and after the commit of a transaction for
// every collection it changed (a rolled-back transaction tells nothing).
class StoreChanges : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed(const QString &collection);
};
