#pragma once

#include "api/ReadingChange.h"
#include "api/Repository.h"
#include "api/ServiceContext.h"
#include "store/StoreKey.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>

enum class SendOutcome { Confirmed, Refused, Waiting };

// What became of one entry of the offline queue when the sender tried it.
struct QueueOutcome {
    StoreKey key;
    ReadingChange change;
    SendOutcome outcome = SendOutcome::Waiting;
    QString message;     // the service's message of a refusal
    bool direct = false; // saved in this run and tried for the first time
};
Q_DECLARE_METATYPE(QueueOutcome)

// The app's one sender of the offline queue, for the whole run: every change of a reading,
// saved just now or waiting from before, goes out through it, in queue order, one at a time
// and only under the session of the user who made it (read at send time, name and id
// together). An entry leaves the queue right after the service confirmed it; a refusal about
// the value is kept with the entry; a refused session closes the session, and the entry waits
// for that user's next login; no usable answer leaves the entry waiting for the next run.
// An entry whose send began without an answer (the app ended, the answer timed out) may
// be at the service already: before it is sent again, the meter's history is asked.
class QueueSender : public QObject
{
    Q_OBJECT
public:
    // `context.store` holds the queue; `context.sender` is not used.
    explicit QueueSender(ServiceContext context, QObject *parent = nullptr);
    ~QueueSender() override;

    // A change saved just now: sent at once (a run starts unless one runs, which then goes
    // over the queue once more). The user is told its outcome.
    void sendDirect(const StoreKey &key);
    // Sends the waiting entries of the session's user. A run asked for while one runs
    // returns at once (ran false); the running one then goes over the queue once more.
    // An explicit run also tries refused entries again and tells the user when offline.
    QCoro::Task<QueueRunResult> run(QueueRunMode mode);
    // Waits until no run is going on; answers the entry's outcome in the runs that ended
    // since it was sent directly (Waiting when none came).
    QCoro::Task<SendOutcome> outcomeOf(StoreKey key);
    bool isRunning() const { return m_running; }
    // Whom to tell that the service no longer accepts the session (see ServiceContext).
    void setSessionExpired(std::function<void()> sessionExpired)
    {
        m_context.sessionExpired = std::move(sessionExpired);
    }

Q_SIGNALS:
    // Every entry's outcome, as it comes: the one place to follow what became of a reading.
    void entryFinished(const QueueOutcome &outcome);
    // After each run, with the count of the user's entries left.
    void runFinished(const QueueRunResult &result);
    // No run is going on any more.
    void idle();

private:
    struct Pass;
    QCoro::Task<QueueRunResult> sendPass(QueueRunMode mode);
    // Sends one entry; false when the pass must stop there.
    QCoro::Task<bool> sendEntry(Pass &pass, qsizetype index);
    std::optional<QueueEntry> sendable(const Pass &pass, qsizetype index) const;
    // The entry after `index` to mark on its way ahead of its turn, when there is one.
    std::optional<QueueEntry> nextToMark(const Pass &pass, qsizetype index) const;
    // Takes the pass's confirmed entry out of the queue and marks `onTheWay`, in one write.
    void writeProgress(Pass &pass, const std::optional<QueueEntry> &onTheWay);
    void finish(const QueueEntry &entry, SendOutcome outcome, const QString &message = {});
    void tellUser(const QueueOutcome &outcome);
    void endRun(const QueueRunResult &result, QueueRunMode mode);

    ServiceContext m_context;
    bool m_running = false;
    bool m_again = false;
    std::set<StoreKey> m_direct;                // saved in this run, not tried yet
    std::map<StoreKey, SendOutcome> m_outcomes; // of direct entries, until asked for
    // Outcomes of entries that were not direct, for the run's summary.
    qsizetype m_resent = 0;
    qsizetype m_refusedResent = 0;
    bool m_hadWork = false; // a pass of the run found entries to send
};
