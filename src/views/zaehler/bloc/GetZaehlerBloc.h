#pragma once

#include "views/lists/ListHolder.h"
#include "views/zaehler/model/ZaehlerListModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ZaehlerEventsNs {
Q_NAMESPACE
enum class ZaehlerEvents {
    fetchZaehler,    // the meters of the chosen apartment; a cached list may serve
    refreshZaehler,  // the same from the service when reachable
    fetchLSZaehler,  // the chosen property's own meters; a cached list may serve
    refreshLSZaehler // the same from the service when reachable
};
Q_ENUM_NS(ZaehlerEvents)
} // namespace ZaehlerEventsNs
using ZaehlerEventsNs::ZaehlerEvents;

// Loads the meters of the chosen apartment ("wohnungIdent") or of the chosen
// property itself for the two meter list screens, each of which makes its own.
class GetZaehlerBloc : public ListHolder
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZaehlerListModel *list READ list CONSTANT)
    // fetch() and refresh() load the chosen property's own meters, not the apartment's.
    Q_PROPERTY(bool propertyMeters MEMBER m_propertyMeters)

public:
    explicit GetZaehlerBloc(QObject *parent = nullptr);
    GetZaehlerBloc(ServiceContext context, QObject *parent);

    void add(ZaehlerEvents event) { addEvent(int(event)); }

    ZaehlerListModel *list() const { return m_list; }
    RecordListModel *rows() const override { return m_list; }

    // Makes the meter of the row the chosen one ("zaehlerIdent" in the settings store).
    Q_INVOKABLE void chooseMeter(int row);
    // The row of the meter `ident` in the loaded list; -1 when it is not there.
    Q_INVOKABLE int rowOf(const QString &ident) const;
    // Sends the readings queued while offline, when there is a connection, and
    // reports the count left to the app's queue counter.
    Q_INVOKABLE void sendQueuedReadings();

protected:
    QCoro::Task<> handle(int event) override;
    int loadEvent(bool refresh) const override;

    // The progress over the shown meters, from their cached list.
    void recount() override;

private:
    ZaehlerListModel *m_list;
    bool m_propertyMeters = false; // the property's own meters: the scope QML sets, and the loaded list's
    QString m_owner;               // the apartment (or property) of the loaded list
};
