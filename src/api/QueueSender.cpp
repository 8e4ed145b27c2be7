#include "api/QueueSender.h"

#include "api/DetermineState.h"
#include "api/OfflineQueue.h"
#include "api/ReadingLog.h"
#include "api/ServiceError.h"
#include "platform/ConnectivityProbe.h"
#include "store/LocalStore.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SessionBinding.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <QCoroSignal>
#include <QPointer>
#include <QScopeGuard>

#include <chrono>

namespace {

const QString queuedMessage = QStringLiteral("Übermittlung wurde offline gespeichert und wird "
                                             "automatisch durchgeführt sobald Ihre Verbindung stabil ist");

void showSummary(qsizetype sent, qsizetype refused, qsizetype left, QueueRunMode mode)
{
    if (mode == QueueRunMode::Automatic && sent == 0 && refused == 0)
        return;
    if (left == 0)
        showSuccessToast(QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!"));
    else if (sent > 0)
        showInfoToast(QString::number(sent) + QStringLiteral(" Werte erfolgreich übertragen!"));
    else if (refused == 0)
        // Nothing went out: no count of zero that reads like a success.
        showErrorToast(QStringLiteral("Die gespeicherten Werte konnten nicht übertragen werden. "
                                      "Sie bleiben gespeichert und werden später erneut gesendet."));
    if (refused > 0)
        showErrorToast(QStringLiteral("%1 gespeicherte Werte wurden vom Server abgelehnt. Die Gründe stehen unter "
                                      "„Gespeicherte Werte anzeigen“.")
                           .arg(refused));
}

} // namespace

// One pass over the queue: the session it runs under, the user's entries as they stood
// when it began, the entry marked on its way ahead of its turn and the last confirmed entry,
// which leaves the queue in the write that marks the one after the next.
struct QueueSender::Pass {
    QueueRunMode mode;
    SessionBinding session;
    std::vector<StoreKey> keys;
    Repository service;
    QueueRunResult result;
    std::optional<StoreKey> premarked;
    std::optional<QueueEntry> confirmed; // still counted as being sent

    ~Pass()
    {
        if (confirmed)
            OfflineQueue::markBeingSent(confirmed->key, false); // its write failed or never came
    }
};

QueueSender::QueueSender(ServiceContext context, QObject *parent) : QObject(parent), m_context(std::move(context))
{
    m_context.sender = this;
    qRegisterMetaType<QueueOutcome>();
    // The day's log follows a change that stays waiting; the queue's own writes of a
    // confirmation or a refusal take it along.
    connect(this, &QueueSender::entryFinished, this, [this](const QueueOutcome &outcome) {
        if (outcome.outcome != SendOutcome::Waiting)
            return;
        try {
            ReadingLog(*m_context.store).follow(outcome.key, outcome.change, outcome.outcome);
        } catch (const std::exception &error) {
            printException(QStringLiteral("Exception reading log: "), error);
        }
    });
}

QueueSender::~QueueSender() = default;

void QueueSender::sendDirect(const StoreKey &key)
{
    m_direct.insert(key);
    m_outcomes.erase(key);
    run(QueueRunMode::Automatic);
}

QCoro::Task<SendOutcome> QueueSender::outcomeOf(StoreKey key)
{
    QPointer<QueueSender> self(this);
    while (self && m_running)
        co_await qCoro(this, &QueueSender::idle, std::chrono::seconds(10));
    if (!self)
        co_return SendOutcome::Waiting;
    const auto known = m_outcomes.find(key);
    const SendOutcome outcome = known == m_outcomes.end() ? SendOutcome::Waiting : known->second;
    if (known != m_outcomes.end())
        m_outcomes.erase(known);
    co_return outcome;
}

QCoro::Task<QueueRunResult> QueueSender::run(QueueRunMode mode)
{
    if (m_running) {
        m_again = true;
        co_return QueueRunResult{};
    }
    m_running = true;
    m_resent = 0;
    m_refusedResent = 0;
    m_hadWork = false;
    QPointer<QueueSender> self(this);
    QueueRunResult total;
    QueueRunMode passMode = mode;
    try {
        do {
            m_again = false;
            const QueueRunResult pass = co_await sendPass(passMode);
            if (!self)
                co_return pass;
            if (!total.ran)
                total.offline = pass.offline;
            total.ran = total.ran || pass.ran;
            total.complete = pass.complete;
            total.sent += pass.sent;
            total.refused += pass.refused;
            total.left = pass.left;
            // Refused entries are tried again once per explicit run.
            passMode = QueueRunMode::Automatic;
            if (!pass.complete)
                break; // the next try comes later; what was saved meanwhile waits for it
        } while (m_again);
    } catch (const std::exception &error) {
        printException(QStringLiteral("Exception checkForConnectionAndTrySubmit: "), error);
    }
    if (!self)
        co_return total;
    endRun(total, mode);
    co_return total;
}

void QueueSender::endRun(const QueueRunResult &result, QueueRunMode mode)
{
    // Direct saves that got no turn wait in the queue; the user is told so.
    for (const StoreKey &key : std::set<StoreKey>(m_direct)) {
        if (std::optional<QueueEntry> waiting = OfflineQueue(*m_context.store).entry(key))
            finish(*waiting, SendOutcome::Waiting);
    }
    m_direct.clear();
    m_running = false;
    if (result.ran && !result.offline && m_hadWork) {
        const SessionBinding session = SessionBinding::read();
        if (result.sent > 0)
            SharedPref().addStringValueToSF(settingskeys::queueLastSent(session.loginname),
                                            Clock::now().toUTC().toString(Qt::ISODate));
        showSummary(m_resent, m_refusedResent, result.left, mode);
        try {
            updateZaehlerBox(*m_context.store, true);
        } catch (const std::exception &error) {
            printException(QString(), error);
        }
    }
    if (result.ran)
        Q_EMIT runFinished(result);
    Q_EMIT idle();
}

QCoro::Task<QueueRunResult> QueueSender::sendPass(QueueRunMode mode)
{
    Pass pass{mode, SessionBinding::read(), {}, Repository(m_context), {}, std::nullopt, std::nullopt};
    if (!pass.session.isOpen())
        co_return pass.result; // logged out: every entry waits for its user
    pass.result.ran = true;
    const OfflineQueue queue(*m_context.store);
    for (const QueueEntry &entry : queue.entriesOf(pass.session.loginname)) {
        if (!entry.refusal || mode == QueueRunMode::Explicit)
            pass.keys.push_back(entry.key);
    }
    pass.result.left = queue.countOf(pass.session.loginname);
    if (pass.keys.empty()) {
        pass.result.complete = true;
        co_return pass.result;
    }
    m_hadWork = true;
    if (m_context.probe->connectionType() == ConnectionType::None) {
        console::print(QStringLiteral("Offline"));
        if (mode == QueueRunMode::Explicit)
            showErrorToastTop();
        pass.result.offline = true;
        co_return pass.result;
    }

    QPointer<QueueSender> self(this);
    co_await pass.service.checkSession();
    if (!self || pass.service.lastSessionCheck() != true)
        co_return pass.result; // no answer, or the session is gone: the entries wait

    pass.result.complete = true;
    for (qsizetype i = 0; i < qsizetype(pass.keys.size()); ++i) {
        const bool goOn = co_await sendEntry(pass, i);
        if (!self)
            co_return pass.result;
        if (!goOn) {
            pass.result.complete = false;
            break;
        }
    }
    writeProgress(pass, std::nullopt);
    pass.result.left = OfflineQueue(*m_context.store).countOf(pass.session.loginname);
    co_return pass.result;
}

std::optional<QueueEntry> QueueSender::sendable(const Pass &pass, qsizetype index) const
{
    std::optional<QueueEntry> entry = OfflineQueue(*m_context.store).entry(pass.keys.at(index));
    // Gone, or replaced by another user's change, or refused meanwhile.
    if (!entry || entry->change.loginname != pass.session.loginname ||
        (entry->refusal && pass.mode != QueueRunMode::Explicit))
        return std::nullopt;
    return entry;
}

std::optional<QueueEntry> QueueSender::nextToMark(const Pass &pass, qsizetype index) const
{
    for (qsizetype j = index + 1; j < qsizetype(pass.keys.size()); ++j) {
        if (std::optional<QueueEntry> next = sendable(pass, j))
            return next->mayHaveArrived ? std::nullopt : next; // asked for before its send
    }
    return std::nullopt;
}

void QueueSender::writeProgress(Pass &pass, const std::optional<QueueEntry> &onTheWay)
{
    const std::optional<QueueEntry> confirmed = std::exchange(pass.confirmed, std::nullopt);
    const auto written = qScopeGuard([&confirmed] {
        if (confirmed)
            OfflineQueue::markBeingSent(confirmed->key, false);
    });
    pass.premarked.reset();
    if (!confirmed && !onTheWay)
        return;
    OfflineQueue(*m_context.store).advance(confirmed, onTheWay);
    if (onTheWay)
        pass.premarked = onTheWay->key;
    if (confirmed) {
        console::print(QStringLiteral("Übertragen ") + describeKey(confirmed->key));
        finish(*confirmed, SendOutcome::Confirmed);
    }
}

QCoro::Task<bool> QueueSender::sendEntry(Pass &pass, qsizetype index)
{
    const std::optional<QueueEntry> entry = sendable(pass, index);
    if (!entry)
        co_return true;
    // The session of this moment: a logout or another login stops the pass.
    if (SessionBinding::read() != pass.session)
        co_return false;
    ReadingChange change = entry->change;
    change.sessionId = pass.session.sessionId;
    QPointer<QueueSender> self(this);

    // A save that replaced the entry since this pass marked it took the mark away.
    const bool markedByThisPass = pass.premarked == entry->key && entry->mayHaveArrived;
    if (entry->mayHaveArrived && !markedByThisPass) {
        writeProgress(pass, std::nullopt);
        // Sent before without an answer: the service may have it already.
        const std::optional<bool> holds = co_await pass.service.serviceHolds(change);
        if (!self)
            co_return false;
        if (!holds) {
            finish(*entry, SendOutcome::Waiting);
            co_return false;
        }
        if (*holds) {
            OfflineQueue::markBeingSent(entry->key, true);
            pass.confirmed = entry;
            ++pass.result.sent;
            co_return true;
        }
    }
    if (!entry->mayHaveArrived)
        writeProgress(pass, entry);

    OfflineQueue::markBeingSent(entry->key, true);
    // Once the request has gone out, while its answer is on its way, one write takes the last
    // confirmed entry out and marks the next one: no write waits between two sends.
    bool written = false;
    std::exception_ptr writeFailure; // thrown once the request is answered
    const auto writeWhileAnswered = [this, self, &pass, index, &written, &writeFailure] {
        if (!self || std::exchange(written, true))
            return;
        try {
            writeProgress(pass, nextToMark(pass, index));
        } catch (...) {
            writeFailure = std::current_exception();
        }
    };
    const SendAnswer answer = co_await pass.service.submitChange(change, writeWhileAnswered);
    if (answer.verdict == SendVerdict::Confirmed) {
        writeWhileAnswered(); // unless done: the next entry must go out marked
        // Taken out by the next write; until then it is marked on its way like any sent entry,
        // and a newer change of its reading waits behind it.
        pass.confirmed = entry;
        ++pass.result.sent;
    } else {
        OfflineQueue::markBeingSent(entry->key, false);
    }
    if (writeFailure)
        std::rethrow_exception(writeFailure);
    if (!self)
        co_return false;
    switch (answer.verdict) {
    case SendVerdict::Confirmed:
        co_return true;
    case SendVerdict::Refused:
        // Kept, with the reason, for the user to see, correct or discard.
        OfflineQueue(*m_context.store)
            .recordRefusal(entry->key, entry->change, QueueRefusal{answer.message, Clock::now()});
        ++pass.result.refused;
        finish(*entry, SendOutcome::Refused, answer.message);
        co_return true;
    case SendVerdict::SessionRefused:
        pass.service.endExpiredSession();
        finish(*entry, SendOutcome::Waiting);
        co_return false;
    case SendVerdict::NoAnswer:
        finish(*entry, SendOutcome::Waiting);
        co_return false;
    }
    co_return false;
}

void QueueSender::finish(const QueueEntry &entry, SendOutcome outcome, const QString &message)
{
    const bool direct = m_direct.erase(entry.key) > 0;
    const QueueOutcome told{entry.key, entry.change, outcome, message, direct};
    if (direct) {
        m_outcomes[entry.key] = outcome;
        tellUser(told);
    } else if (outcome == SendOutcome::Confirmed) {
        ++m_resent;
    } else if (outcome == SendOutcome::Refused) {
        ++m_refusedResent;
    }
    Q_EMIT entryFinished(told);
}

void QueueSender::tellUser(const QueueOutcome &outcome)
{
    const bool deletion = outcome.change.isDeletion();
    switch (outcome.outcome) {
    case SendOutcome::Confirmed:
        try {
            Repository(m_context).markForTakeOver(outcome.change.lsNr);
            if (deletion)
                updateZaehlerBox(*m_context.store, true);
        } catch (const std::exception &error) {
            printException(QString(), error);
        }
        showSuccessToast(deletion ? QStringLiteral("Wert wurde gelöscht!") : QStringLiteral("Speichern Erfolgreich"));
        break;
    case SendOutcome::Refused:
        showErrorToast(outcome.message);
        break;
    case SendOutcome::Waiting:
        showInfoToast(queuedMessage);
        break;
    }
}
