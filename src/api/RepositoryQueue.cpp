// Repository: sending the offline queue.
#include "api/Repository.h"

#include "api/DetermineState.h"
#include "api/OfflineQueue.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "platform/ConnectivityProbe.h"
#include "store/LocalStore.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"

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

void showSummary(const QueueRunResult &result, QueueRunMode mode)
{
    if (mode == QueueRunMode::Automatic && result.sent == 0 && result.refused == 0)
        return;
    if (result.left == 0)
        showSuccessToast(QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!"));
    else if (result.sent > 0)
        showInfoToast(QString::number(result.sent) + QStringLiteral(" Werte erfolgreich übertragen!"));
    else if (result.refused == 0)
        // Nothing went out: no count of zero that reads like a success.
        showErrorToast(QStringLiteral("Die gespeicherten Werte konnten nicht übertragen werden. "
                                      "Sie bleiben gespeichert und werden später erneut gesendet."));
    if (result.refused > 0)
        showErrorToast(QStringLiteral("%1 gespeicherte Werte wurden vom Server abgelehnt. Die Gründe stehen unter "
                                      "„Gespeicherte Werte anzeigen“.")
                           .arg(result.refused));
}

} // namespace

QCoro::Task<QueueRunResult> Repository::checkForConnectionAndTrySubmit(QueueCountReport reportLeft, QueueRunMode mode)
{
    QueueRunResult result;
    if (g_runInProgress)
        co_return result; // the running run sends these entries too
    const RunGuard guard;
    const OfflineQueue queue(*m_context.store);

    m_lastSuccess.reset();
    const auto [sessionId, loginname] = getLoginCredentials();
    if (sessionId.isEmpty())
        co_return result; // logged out: every entry waits for its user
    result.ran = true;
    if (!queue.hasEntriesOf(loginname)) {
        result.complete = true;
        co_return result;
    }
    if (m_context.probe->connectionType() == ConnectionType::None) {
        if (mode == QueueRunMode::Explicit)
            showErrorToastTop();
        co_return result;
    }

    co_await checkSession();
    if (m_lastSuccess == true)
        co_await submitQueue(sessionId, loginname, result);

    result.left = queue.countOf(loginname);
    if (reportLeft)
        reportLeft(int(result.left));
    if (result.sent > 0)
        m_prefs.addStringValueToSF(settingskeys::queueLastSent(loginname), Clock::now().toUTC().toString(Qt::ISODate));
    showSummary(result, mode);

    try {
        updateZaehlerBox(*m_context.store, true);
    } catch (const std::exception &error) {
        printException(QString(), error);
    }
    co_return result;
}

QCoro::Task<> Repository::submitQueue(QString sessionId, QString loginname, QueueRunResult &result)
{
    OfflineQueue queue(*m_context.store);
    QList<QueueEntry> confirmed;
    result.complete = true;
    // Oldest first, so that the service ends with the newest value. Each entry is
    // read when its turn comes, so a change queued meanwhile is sent as it is now.
    // Only the logged-in user's entries go out, under that user's session.
    for (const QueueEntry &listed : queue.entriesOf(loginname)) {
        if (OfflineQueue::isBeingSent(listed.key))
            continue; // a direct save of the same change is on its way
        const std::optional<QueueEntry> now = queue.entry(listed.key);
        if (!now || now->change.loginname != loginname)
            continue; // gone or replaced meanwhile
        ReadingChange entry = now->change;
        entry.sessionId = sessionId;
        const SubmitResult sent = co_await httpSubmitSaved(listed.key, entry);
        if (sent == SubmitResult::Stop) {
            result.complete = false;
            break;
        }
        if (sent == SubmitResult::Refused) {
            ++result.refused;
            continue;
        }
        ++result.sent;
        console::print(QStringLiteral("Übertragen ") + describeKey(listed.key));
        confirmed.append({listed.key, entry});
        if (confirmed.size() >= confirmedPerWrite)
            removeConfirmed(confirmed);
    }
    removeConfirmed(confirmed);
}

QCoro::Task<Repository::SubmitResult> Repository::httpSubmitSaved(StoreKey key, ReadingChange entry)
{
    if (m_context.probe->connectionType() == ConnectionType::None)
        co_return SubmitResult::Stop;
    const QUrl url = entry.isZaehler ? m_endpoints.readingSaveZaehler : m_endpoints.readingSaveLS;
    try {
        const ServiceAnswer answer = ServiceAnswer::decode(co_await makeHttpRequest(url, entry.toMap()));
        if (answer.success())
            co_return SubmitResult::Sent;
        // Kept, with the reason, for the user to see, correct or discard.
        OfflineQueue(*m_context.store).recordRefusal(key, entry, QueueRefusal{answer.message(), Clock::now()});
        co_return SubmitResult::Refused;
    } catch (const std::exception &error) {
        // No usable answer: what is still queued stays for the next run.
        console::print(QStringLiteral("Offline: ") + errorText(error));
    }
    co_return SubmitResult::Stop;
}

void Repository::removeConfirmed(QList<QueueEntry> &confirmed)
{
    try {
        OfflineQueue(*m_context.store).removeAllUnchanged(confirmed);
    } catch (const std::exception &error) {
        // Still queued: sent once more later, which the service takes as the same reading.
        printException(QString(), error);
    }
    confirmed.clear();
}
