#pragma once

#include "views/liegenschaften/model/LSListModel.h"
#include "records/LSResponse.h"
#include "views/records/ListBloc.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace LSEventsNs {
Q_NAMESPACE
enum class LSEvents {
    fetchLS,     // all properties; a cached list may serve
    fetchBoxLS,  // the properties with a box data point; a cached list may serve
    refreshLS,   // the properties matching the stored search text, from the service when reachable
    refreshBoxLS // as refreshLS, then only those with a box data point
};
Q_ENUM_NS(LSEvents)
} // namespace LSEventsNs
using LSEventsNs::LSEvents;

using LSStates = ListStates<LSModel, struct LSTag>;
using LSInitState = LSStates::Init;
using LSLoading = LSStates::Loading;
using LSLoaded = LSStates::Loaded; // never empty
using LSListError = LSStates::Error;
using LSState = LSStates::State;

// Loads the property list for the property list screen, and the properties with a
// box data point for the upload screen. Each of these screens makes its own.
class GetLSBloc : public ListBloc<LSEvents, LSState, LSListError>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ListStatusNs::ListStatus status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(LSListModel *list READ list CONSTANT)

public:
    explicit GetLSBloc(QObject *parent = nullptr);
    GetLSBloc(ServiceContext context, QObject *parent);

    // The rows of the loaded list, in the order shown.
    LSListModel *list() const { return m_list; }

    // QML sends an event by its name ("fetchLS"): QML reaches no enum value that
    // begins with a lower-case letter.
    Q_INVOKABLE void send(const QString &event) { addNamed(event); }
    // Makes the property of the row the chosen one ("lsNr" and its billing period in
    // the settings store) and answers it as a map of its field names.
    Q_INVOKABLE QVariantMap chooseProperty(int row);

protected:
    QCoro::Task<> handle(LSEvents event) override;

private:
    void show(LSState state);

    LSListModel *m_list;
};
