#pragma once

#include "api/ServiceContext.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The home screen's panel of readings waiting in the offline queue. Made with the
// panel: it reports the queue's size to the app-wide SavedPostsCubit.
class SavedZaehlerWerteState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SavedZaehlerWerteState(QObject *parent = nullptr);
    SavedZaehlerWerteState(ServiceContext context, QObject *parent);

    // The console line of each drawing of the panel.
    Q_INVOKABLE static void logCount(int count);
    // Sends the queue when there is a connection.
    Q_INVOKABLE void submit();

private:
    ServiceContext m_context;
};
