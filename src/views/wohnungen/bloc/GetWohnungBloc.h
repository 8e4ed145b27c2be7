#pragma once

#include "records/WohnungResponse.h"
#include "views/lists/ListHolder.h"
#include "views/wohnungen/model/WohnungListModel.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace WohnungEventsNs {
Q_NAMESPACE
enum class WohnungEvents {
    fetchWohn,  // the apartments of the chosen property; a cached list may serve
    refreshWohn // the same from the service when reachable
};
Q_ENUM_NS(WohnungEvents)
} // namespace WohnungEventsNs
using WohnungEventsNs::WohnungEvents;

// Loads the apartments of the chosen property ("lsNr") for the apartment list screen,
// which makes its own. A loaded list may be empty.
class GetWohnungBloc : public ListHolder
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WohnungListModel *list READ list CONSTANT)

public:
    explicit GetWohnungBloc(QObject *parent = nullptr);
    GetWohnungBloc(ServiceContext context, QObject *parent);

    void add(WohnungEvents event) { addEvent(int(event)); }

    WohnungListModel *list() const { return m_list; }
    RecordListModel *rows() const override { return m_list; }

    // Makes the apartment of the row the chosen one ("wohnungIdent" in the settings
    // store) and answers it as a map of its field names.
    Q_INVOKABLE QVariantMap chooseApartment(int row);

protected:
    QCoro::Task<> handle(int event) override;
    int loadEvent(bool refresh) const override
    {
        return int(refresh ? WohnungEvents::refreshWohn : WohnungEvents::fetchWohn);
    }
    // Each apartment's progress (those whose meters are cached) and the property's.
    void recount() override;

private:
    WohnungListModel *m_list;
    QString m_lsNr; // the property of the loaded list
};
