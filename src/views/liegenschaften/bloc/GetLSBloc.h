#pragma once

#include "records/LSResponse.h"
#include "views/liegenschaften/model/LSListModel.h"
#include "views/lists/ListHolder.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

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

// Loads the property list for the property list screen, and the properties with a
// box data point for the upload screen. Each of these screens makes its own.
// A loaded list is never empty.
class GetLSBloc : public ListHolder
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LSListModel *list READ list CONSTANT)
    // fetch() and refresh() load only the properties with a box data point.
    Q_PROPERTY(bool boxOnly MEMBER m_boxOnly)

public:
    explicit GetLSBloc(QObject *parent = nullptr);
    GetLSBloc(ServiceContext context, QObject *parent);

    void add(LSEvents event) { addEvent(int(event)); }

    // The rows of the loaded list, in the order shown.
    LSListModel *list() const { return m_list; }
    RecordListModel *rows() const override { return m_list; }

    // Makes the property of the row the chosen one ("lsNr" and its billing period in
    // the settings store) and answers it as a map of its field names.
    Q_INVOKABLE QVariantMap chooseProperty(int row);

protected:
    QCoro::Task<> handle(int event) override;
    int loadEvent(bool refresh) const override;
    // Each property's progress, for the properties whose apartments are cached.
    void recount() override;

private:
    LSListModel *m_list;
    bool m_boxOnly = false;
};
