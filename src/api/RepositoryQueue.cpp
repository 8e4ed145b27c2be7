// Repository: sending the offline queue.
#include "api/Repository.h"

#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "platform/ConnectivityProbe.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "api/DetermineState.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

namespace {

// The queue is the app's, not an instance's: one run at a time, app-wide.
bool g_runInProgress = false;

// Confirmed entries leave the queue in batches, one disk write for each. Should the
// app end before a batch is written, those entries are sent once more: the service
// takes a reading it already has as the same reading, and a newer change of it
// (queued or sent directly) has replaced or removed the entry meanwhile.
constexpr qsizetype confirmedPerWrite = 100;

class RunGuard
{
public:
    RunGuard() { g_runInProgress = true; }
    ~RunGuard() { g_runInProgress = false; }
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;
};

} // namespace

QCoro::Task<> Repository::checkForConnectionAndTrySubmit(QueueCountReport reportLeft)
{
    if (g_runInProgress)
        co_return; // the running run sends these entries too
    const RunGuard guard;
    StoreCollection &queue = m_context.store->collection(globals::offlineQueueCollection);

    m_lastSuccess.reset();
    if (queue.isEmpty())
        co_return;
    const bool offline = m_context.probe->connectionType() == ConnectionType::None;
    const QString sessionId = m_prefs.getStringValueSF(QStringLiteral("sessionId")).value_or(QString());
    if (offline) {
        showErrorToastTop();
        co_return;
    }

    co_await checkSession();
    qsizetype sent = 0;
    if (m_lastSuccess == true)
        sent = co_await submitQueue(sessionId);

    const qsizetype left = queue.count();
    if (reportLeft)
        reportLeft(int(left));
    if (left == 0)
        showSuccessToast(QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!"));
    else
        showInfoToast(QString::number(sent) + QStringLiteral(" Werte erfolgreich übertragen!"));

    try {
        updateZaehlerBox(*m_context.store, true);
    } catch (const std::exception &error) {
        printException(QString(), error);
    }
}

QCoro::Task<qsizetype> Repository::submitQueue(QString sessionId)
{
    StoreCollection &queue = m_context.store->collection(globals::offlineQueueCollection);
    QList<std::pair<StoreKey, ReadingChange>> confirmed;
    qsizetype sent = 0;
    // Oldest first, so that the service ends with the newest value. Each entry is
    // read when its turn comes, so a change queued meanwhile is sent as it is now.
    for (const StoreKey &key : queue.keys()) {
        std::optional<ReadingChange> entry;
        try {
            const std::optional<QVariantMap> stored = queue.get<QVariantMap>(key);
            entry = stored ? ReadingChange::fromVariantMap(*stored) : std::nullopt;
        } catch (const std::exception &error) {
            printException(QString(), error);
        }
        if (!entry)
            continue; // gone meanwhile, or unreadable: it stays for a later look
        entry->sessionId = sessionId;
        const SubmitResult result = co_await httpSubmitSaved(*entry);
        if (result == SubmitResult::Stop)
            break;
        if (result == SubmitResult::Refused)
            continue;
        ++sent;
        console::print(QStringLiteral("Übertragen ") + describeKey(key));
        confirmed.append({key, *entry});
        if (confirmed.size() >= confirmedPerWrite)
            removeConfirmed(confirmed);
    }
    removeConfirmed(confirmed);
    co_return sent;
}

QCoro::Task<Repository::SubmitResult> Repository::httpSubmitSaved(ReadingChange entry)
{
    if (m_context.probe->connectionType() == ConnectionType::None)
        co_return SubmitResult::Stop;
    const QUrl url = entry.isZaehler ? m_endpoints.readingSaveZaehler : m_endpoints.readingSaveLS;
    try {
        const ServiceAnswer answer = ServiceAnswer::decode(co_await makeHttpRequest(url, entry.toMap()));
        co_return answer.success() ? SubmitResult::Sent : SubmitResult::Refused;
    } catch (const std::exception &error) {
        // No usable answer: what is still queued stays for the next run.
        console::print(QStringLiteral("Offline: ") + errorText(error));
    }
    co_return SubmitResult::Stop;
}

void Repository::removeConfirmed(QList<std::pair<StoreKey, ReadingChange>> &confirmed)
{
    StoreCollection &queue = m_context.store->collection(globals::offlineQueueCollection);
    try {
        m_context.store->transaction([&] {
            for (const auto &[key, sent] : std::as_const(confirmed)) {
                const std::optional<QVariantMap> now = queue.get<QVariantMap>(key);
                const auto current = now ? ReadingChange::fromVariantMap(*now) : std::nullopt;
                // A change of the same reading queued while this one was on its way
                // replaced it under the same key; that newer change stays queued.
                if (current && current->sameChangeAs(sent))
                    queue.remove(key);
            }
        });
    } catch (const std::exception &error) {
        // Still queued: sent once more later, which the service takes as the same reading.
        printException(QString(), error);
    }
    confirmed.clear();
}
