#pragma once

#include "views/records/ListBloc.h"
#include "views/zaehler/model/ZaehlerListModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <variant>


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

using ZaehlerStates = ListStates<ZaehlerModel, struct ZaehlerTag>;
using ZaehlerInitState = ZaehlerStates::Init;
using ZaehlerLoading = ZaehlerStates::Loading;
using ZaehlerLoaded = ZaehlerStates::Loaded;
using ZaehlerListError = ZaehlerStates::Error;
using ZaehlerState = ZaehlerStates::State;

// Loads the meters of the chosen apartment ("wohnungIdent") or of the chosen
// property itself for the two meter list screens, each of which makes its own.
class GetZaehlerBloc : public ListBloc<ZaehlerEvents, ZaehlerState, ZaehlerListError>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ListStatusNs::ListStatus status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(ZaehlerListModel *list READ list CONSTANT)

public:
    explicit GetZaehlerBloc(QObject *parent = nullptr);
    GetZaehlerBloc(ServiceContext context, QObject *parent);

    ZaehlerListModel *list() const { return m_list; }

    // QML sends an event by its name ("fetchZaehler"): QML reaches no enum value that
    // begins with a lower-case letter.
    Q_INVOKABLE void send(const QString &event) { addNamed(event); }
    // Makes the meter of the row the chosen one ("zaehlerIdent" in the settings store).
    Q_INVOKABLE void chooseMeter(int row);
    // Sends the readings queued while offline, when there is a connection, and
    // reports the count left to the app's queue counter.
    Q_INVOKABLE void sendQueuedReadings();

protected:
    QCoro::Task<> handle(ZaehlerEvents event) override;

private:
    void show(ZaehlerState state, bool propertyMeters);

    ZaehlerListModel *m_list;
};
