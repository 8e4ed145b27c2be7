#pragma once

#include "api/ServiceContext.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The home screen's panel of readings waiting in the offline queue. Made with the
// panel: it reports the logged-in user's count to the app-wide SavedPostsCubit and
// says whether other users' entries wait and when the queue last went out.
class SavedZaehlerWerteState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString othersLine READ othersLine NOTIFY linesChanged)
    Q_PROPERTY(QString lastSentLine READ lastSentLine NOTIFY linesChanged)
public:
    explicit SavedZaehlerWerteState(QObject *parent = nullptr);
    SavedZaehlerWerteState(ServiceContext context, QObject *parent);

    QString othersLine() const { return m_othersLine; }
    QString lastSentLine() const { return m_lastSentLine; }

    // The console line of each drawing of the panel.
    Q_INVOKABLE static void logCount(int count);
    // Sends the queue when there is a connection.
    Q_INVOKABLE void submit();
    // Reads the queue and the time of its last run again.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void linesChanged();

private:
    ServiceContext m_context;
    QString m_othersLine;
    QString m_lastSentLine;
};
