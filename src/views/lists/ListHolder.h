#pragma once

#include "api/ReadingProgress.h"
#include "api/ServiceContext.h"
#include "state/StateNotifier.h"
#include "state/TaskQueue.h"
#include "views/lists/RecordListModel.h"

#include <QCoroTask>
#include <QList>
#include <QMetaEnum>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <variant>

// Where a list holder stands.
namespace ListStatusNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ListStatus)
// Unscoped, so that QML reaches the values as ListStatus.Loaded.
enum ListStatus { Init, Loading, Loaded, Error };
Q_ENUM_NS(ListStatus)
} // namespace ListStatusNs
using ListStatusNs::ListStatus;

// What a list query answers: the records to show, or the message of an error.
template <typename Record> using ListAnswer = std::variant<QList<Record>, QString>;

// `context`; throws when its network manager, probe or store is missing (a tool, a broken start).
const ServiceContext &requireServiceAccess(const ServiceContext &context);

// What the holders of the reading lists share, and what QML sees of them. Events come by
// value (fetch() and refresh() from QML) and are handled one at a time, in arrival order,
// each by one run of the holder's query: the state goes to "loading", then to "loaded" with the query's records
// in the holder's list model, or to "error" with a message. Each query makes its own
// service client, so that it outlasts a holder whose screen closes meanwhile.
class ListHolder : public StateNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ListStatusNs::ListStatus status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The loaded list's rows; each holder also offers them by their own type as `list`.
    Q_PROPERTY(RecordListModel *rows READ rows CONSTANT)
    // The reader's progress over the whole list ("12 von 30 gelesen"); empty where the
    // holder counts none or nothing is cached to count.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    Q_PROPERTY(bool progressComplete READ progressComplete NOTIFY progressChanged)

public:
    ListStatus status() const { return m_status; }
    // The message of the error state; empty in the other states.
    QString errorMessage() const { return m_errorMessage; }
    bool isBusy() const { return m_events.isBusy(); }
    virtual RecordListModel *rows() const = 0;
    QString progressText() const { return m_progress ? m_progress->text() : QString(); }
    bool progressComplete() const { return m_progress && m_progress->complete(); }

    // Loads the holder's list, letting a cached list serve.
    Q_INVOKABLE void fetch() { addEvent(loadEvent(false)); }
    // Loads the holder's list from the service when it is reachable.
    Q_INVOKABLE void refresh() { addEvent(loadEvent(true)); }

Q_SIGNALS:
    void progressChanged();

protected:
    // `events` is the holder's enumeration of events.
    ListHolder(ServiceContext context, QMetaEnum events, QObject *parent);

    void addEvent(int event);
    // Handles one event of the holder's enumeration, mostly by one call of load().
    virtual QCoro::Task<> handle(int event) = 0;
    // The event of the holder's enumeration that fetch() (cached) or refresh() sends.
    virtual int loadEvent(bool refresh) const = 0;

    // The frame of every event: "loading"; then the records `query` answers go to `show`
    // and the state is "loaded", or its message (or the text of its exception) is the error.
    template <typename Record>
    QCoro::Task<> load(std::function<QCoro::Task<ListAnswer<Record>>()> query, std::function<void(QList<Record>)> show);

    // The service access as given, which may be incomplete.
    const ServiceContext &context() const { return m_context; }

    // Counts the reader's progress anew: after each loaded list, and after each change
    // of the cached lists or the offline queue (a save, a delete, a re-send).
    virtual void recount() {}
    void setProgress(const std::optional<ReadCount> &count);
    // The progress as the store holds it now; nothing without a store.
    std::optional<ReadingProgress> readingProgress() const;

private:
    void setState(ListStatus status, const QString &errorMessage);

    ServiceContext m_context;
    QMetaEnum m_eventEnum;
    TaskQueue m_events;
    ListStatus m_status = ListStatus::Init;
    QString m_errorMessage;
    std::optional<ReadCount> m_progress;
};

template <typename Record>
QCoro::Task<> ListHolder::load(std::function<QCoro::Task<ListAnswer<Record>>()> query,
                               std::function<void(QList<Record>)> show)
{
    setState(ListStatus::Loading, QString());
    QPointer<ListHolder> alive(this);
    ListAnswer<Record> answer;
    try {
        answer = co_await query();
    } catch (const std::exception &error) {
        answer = QString::fromUtf8(error.what());
    }
    if (!alive)
        co_return;
    if (auto *records = std::get_if<QList<Record>>(&answer)) {
        show(std::move(*records));
        recount();
        setState(ListStatus::Loaded, QString());
    } else {
        setState(ListStatus::Error, std::get<QString>(answer));
    }
}
