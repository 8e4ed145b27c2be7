#pragma once

#include "views/records/ListBloc.h"
#include "views/wohnungen/model/WohnungListModel.h"
#include "records/WohnungResponse.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace WohnungEventsNs {
Q_NAMESPACE
enum class WohnungEvents {
    fetchWohn,  // the apartments of the chosen property; a cached list may serve
    refreshWohn // the same from the service when reachable
};
Q_ENUM_NS(WohnungEvents)
} // namespace WohnungEventsNs
using WohnungEventsNs::WohnungEvents;

using WohnungStates = ListStates<WohnungModel, struct WohnungTag>;
using WohnungInitState = WohnungStates::Init;
using WohnungLoading = WohnungStates::Loading;
using WohnungLoaded = WohnungStates::Loaded; // may be empty
using WohnungListError = WohnungStates::Error;
using WohnungState = WohnungStates::State;

// Loads the apartments of the chosen property ("lsNr") for the apartment list screen,
// which makes its own.
class GetWohnungBloc : public ListBloc<WohnungEvents, WohnungState, WohnungListError>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ListStatusNs::ListStatus status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(WohnungListModel *list READ list CONSTANT)

public:
    explicit GetWohnungBloc(QObject *parent = nullptr);
    GetWohnungBloc(ServiceContext context, QObject *parent);

    WohnungListModel *list() const { return m_list; }

    // QML sends an event by its name ("fetchWohn"): QML reaches no enum value that
    // begins with a lower-case letter.
    Q_INVOKABLE void send(const QString &event) { addNamed(event); }
    // Makes the apartment of the row the chosen one ("wohnungIdent" in the settings
    // store) and answers it as a map of its field names.
    Q_INVOKABLE QVariantMap chooseApartment(int row);

protected:
    QCoro::Task<> handle(WohnungEvents event) override;

private:
    void show(WohnungState state);

    WohnungListModel *m_list;
};
