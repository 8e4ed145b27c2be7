#pragma once

#include "api/ServiceContext.h"
#include "records/ZaehlerWertModel.h"
#include "state/Bloc.h"
#include "state/VariantIndex.h"
#include "utilities/SharedPref.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

class Repository;
struct QueueOutcome;

namespace ZWEventsNs {
Q_NAMESPACE
enum class ZWEvents { fetchList, refreshList, saveZW, deleteZW };
Q_ENUM_NS(ZWEvents)
} // namespace ZWEventsNs
using ZWEventsNs::ZWEvents;

// An event of the history, or the reading to save or delete as the settings store
// ("zaehlerIdent", "zwSaveDate", "zwSaveWert") holds it when the save is pressed.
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
    // The readings whose change waits in the user's queue, by date: "wartet", or
    // "abgelehnt" with the service's message.
    QHash<QString, QString> marks;
    QHash<QString, QString> messages;
    bool operator==(const ZWLoaded &) const = default;
};
struct ZWError {
    QString message;
    bool operator==(const ZWError &) const = default;
};
// A save or a delete is safe in the offline queue; the app's sender sends it.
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
    // Where the reading screen is, for the day's log of saved readings: the property and
    // apartment it was opened with and its meters (records as field maps).
    Q_PROPERTY(QVariantMap chosenProperty MEMBER m_chosenProperty NOTIFY placeChanged)
    Q_PROPERTY(QVariantMap chosenApartment MEMBER m_chosenApartment NOTIFY placeChanged)
    Q_PROPERTY(QVariantList meters MEMBER m_meters NOTIFY placeChanged)

public:
    // The states' order in ZWState is the order of Status.
    enum class Status { Init, Loading, Loaded, Error, Saved };
    Q_ENUM(Status)

    explicit GetZWBloc(QObject *parent = nullptr);
    GetZWBloc(ServiceContext context, QObject *parent);
    ~GetZWBloc() override;

    Status status() const { return Status(state().index()); }
    // The loaded history as maps with "date", "zWert", "mark" ("", "wartet", "abgelehnt")
    // and "message" (a refusal's); empty in other states.
    QVariantList readings() const;
    QString errorMessage() const;
    int queued() const;

    Q_INVOKABLE void fetchList() { add({ZWEvents::fetchList}); }
    Q_INVOKABLE void refreshList() { add({ZWEvents::refreshList}); }
    // Save or delete the reading that is stored in the settings store now: written to the
    // offline queue at once, before anything else, and handed to the app's sender, which
    // outlives the screen. True when the change is safe; false, after a German message,
    // when it is not (the screen then keeps the value in its field).
    Q_INVOKABLE bool saveZW() { return queueChange(preparedChange(ZWEvents::saveZW)); }
    Q_INVOKABLE bool deleteZW() { return queueChange(preparedChange(ZWEvents::deleteZW)); }

    // Whether `valueText` ("12,5") lies below the newest loaded reading dated before
    // `date` ("dd.MM.yyyy"): a value a reader should confirm (the meter may have been
    // exchanged). False when no such reading is loaded or the texts cannot be read.
    Q_INVOKABLE bool isBelowLastValue(const QString &date, const QString &valueText) const;
    // That reading's value, or nothing.
    std::optional<double> lastValueBefore(const QString &date) const;

Q_SIGNALS:
    // A save or a delete could not be queued, or the service refused it (its message has
    // been shown); a screen that already took a deleted row away shows the history again.
    void changeRefused();
    void placeChanged();

protected:
    QCoro::Task<> handle(ZWEvent event) override;
    std::optional<ZWState> stateAfterFailure(const QString &message) const override { return ZWError{message}; }

private:
    ZWEvent preparedChange(ZWEvents kind) const;
    QCoro::Task<> loadHistory(bool refresh);
    bool queueChange(const ZWEvent &event);
    // The loaded history with the user's waiting changes of the meter applied and marked.
    ZWLoaded shownHistory() const;
    void followOutcome(const QueueOutcome &outcome);
    // The repository for one handling; it outlives a holder that goes away meanwhile.
    std::shared_ptr<Repository> repository() const;

    ServiceContext m_context;
    std::shared_ptr<Repository> m_repository;
    SharedPref m_prefs;
    bool m_isZaehlerView;
    QString m_zaehlerIdent; // the meter whose history was loaded last
    std::optional<QList<ZaehlerWertModel>> m_lastHistory;
    QVariantMap m_chosenProperty;
    QVariantMap m_chosenApartment;
    QVariantList m_meters;
};

static_assert(std::variant_size_v<ZWState> == 5 && readsAs<ZWState, ZWInitState>(GetZWBloc::Status::Init) &&
                  readsAs<ZWState, ZWLoading>(GetZWBloc::Status::Loading) &&
                  readsAs<ZWState, ZWLoaded>(GetZWBloc::Status::Loaded) &&
                  readsAs<ZWState, ZWError>(GetZWBloc::Status::Error) &&
                  readsAs<ZWState, SavedZW>(GetZWBloc::Status::Saved),
              "GetZWBloc::Status follows the order of ZWState");
