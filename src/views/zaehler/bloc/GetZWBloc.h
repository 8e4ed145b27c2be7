#pragma once

#include "api/ServiceContext.h"
#include "records/ZaehlerWertModel.h"
#include "state/Bloc.h"
#include "state/VariantIndex.h"
#include "utilities/SharedPref.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

class Repository;

namespace ZWEventsNs {
Q_NAMESPACE
enum class ZWEvents { fetchList, refreshList, saveZW, deleteZW };
Q_ENUM_NS(ZWEvents)
} // namespace ZWEventsNs
using ZWEventsNs::ZWEvents;

// An event with the reading it saves or deletes. The reading is taken from the
// settings store ("zaehlerIdent", "zwSaveDate", "zwSaveWert") when the event is
// sent, so that a second save sent while the first one waits cannot replace it.
struct ZWEvent {
    ZWEvents kind;
    QString zaehlerIdent = {};
    std::optional<QString> date = {};
    std::optional<QString> value = {};
};

struct ZWInitState {
    bool operator==(const ZWInitState &) const = default;
};
struct ZWLoading {
    bool operator==(const ZWLoading &) const = default;
};
struct ZWLoaded {
    QList<ZaehlerWertModel> readings;
    bool operator==(const ZWLoaded &) const = default;
};
struct ZWError {
    QString message;
    bool operator==(const ZWError &) const = default;
};
// A save or a delete was accepted, by the service or into the offline queue.
struct SavedZW {
    int queued; // readings waiting in the offline queue
    bool operator==(const SavedZW &) const = default;
};
using ZWState = std::variant<ZWInitState, ZWLoading, ZWLoaded, ZWError, SavedZW>;

// The reading history of the current meter ("zaehlerIdent"), and the save and
// delete of one of its readings. Each reading screen makes its own; its service
// client takes the apartment or property variant of the reading calls by the
// meter view open when the holder is made.
class GetZWBloc : public StateNotifier, public Bloc<ZWEvent, ZWState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QVariantList readings READ readings NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(int queued READ queued NOTIFY stateChanged)

public:
    // The states' order in ZWState is the order of Status.
    enum class Status { Init, Loading, Loaded, Error, Saved };
    Q_ENUM(Status)

    explicit GetZWBloc(QObject *parent = nullptr);
    GetZWBloc(ServiceContext context, QObject *parent);
    ~GetZWBloc() override;

    Status status() const { return Status(state().index()); }
    // The loaded history as maps with "date" and "zWert"; empty in other states.
    QVariantList readings() const;
    QString errorMessage() const;
    int queued() const;

    Q_INVOKABLE void fetchList() { add({ZWEvents::fetchList}); }
    Q_INVOKABLE void refreshList() { add({ZWEvents::refreshList}); }
    // Save or delete the reading that is stored in the settings store now.
    Q_INVOKABLE void saveZW() { add(preparedChange(ZWEvents::saveZW)); }
    Q_INVOKABLE void deleteZW() { add(preparedChange(ZWEvents::deleteZW)); }

    // Whether `valueText` ("12,5") lies below the newest loaded reading dated before
    // `date` ("dd.MM.yyyy"): a value a reader should confirm (the meter may have been
    // exchanged). False when no such reading is loaded or the texts cannot be read.
    Q_INVOKABLE bool isBelowLastValue(const QString &date, const QString &valueText) const;
    // That reading's value, or nothing.
    std::optional<double> lastValueBefore(const QString &date) const;

Q_SIGNALS:
    // The service refused a save or a delete (it has shown its message); a screen
    // that already took a deleted row away shows the loaded history again.
    void changeRefused();

protected:
    QCoro::Task<> handle(ZWEvent event) override;
    std::optional<ZWState> stateAfterFailure(const QString &message) const override { return ZWError{message}; }

private:
    ZWEvent preparedChange(ZWEvents kind) const;
    QCoro::Task<> loadHistory(bool refresh);
    QCoro::Task<> saveOrDelete(ZWEvent event);
    // The repository for one handling; it outlives a holder that goes away meanwhile.
    std::shared_ptr<Repository> repository() const;

    std::shared_ptr<Repository> m_repository;
    SharedPref m_prefs;
    bool m_isZaehlerView;
    QString m_zaehlerIdent; // the meter whose history was loaded last
    std::optional<QList<ZaehlerWertModel>> m_lastHistory;
};

static_assert(std::variant_size_v<ZWState> == 5 && readsAs<ZWState, ZWInitState>(GetZWBloc::Status::Init) &&
                  readsAs<ZWState, ZWLoading>(GetZWBloc::Status::Loading) &&
                  readsAs<ZWState, ZWLoaded>(GetZWBloc::Status::Loaded) &&
                  readsAs<ZWState, ZWError>(GetZWBloc::Status::Error) &&
                  readsAs<ZWState, SavedZW>(GetZWBloc::Status::Saved),
              "GetZWBloc::Status follows the order of ZWState");
