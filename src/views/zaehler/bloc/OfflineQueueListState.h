#pragma once

#include "api/ServiceContext.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The screen of queued readings: what waits, what the service refused and why.
// "Jetzt senden" sends the user's queue; a refused entry can be discarded, the
// only way an entry leaves the queue without the service's confirmation.
class OfflineQueueListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // One map per entry of the logged-in user, oldest first: "meter", "property",
    // "date", "value", "refused" (bool), "status" (the German state line).
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
public:
    explicit OfflineQueueListState(QObject *parent = nullptr);
    OfflineQueueListState(ServiceContext context, QObject *parent);

    QVariantList entries() const { return m_entries; }
    bool sending() const { return m_sending; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void sendNow();
    // Removes the entry at that row when the service refused it; the screen asks first.
    Q_INVOKABLE bool discard(int row);

Q_SIGNALS:
    void entriesChanged();
    void sendingChanged();

private:
    ServiceContext m_context;
    QVariantList m_entries;
    QList<QVariant> m_keys; // the store key of each row, for discard()
    bool m_sending = false;
};
