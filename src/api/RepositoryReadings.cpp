// Repository: saving and deleting readings, through the offline queue.
#include "api/Repository.h"

#include "api/OfflineQueue.h"
#include "api/QueueSender.h"
#include "api/ReadingLog.h"
#include "api/ServiceError.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

namespace {

const QString notQueuedMessage =
    QStringLiteral("Der Wert konnte nicht gespeichert werden und steht noch im Eingabefeld. Bitte erneut versuchen.");

} // namespace

ReadingChange Repository::makeChange(const QString &identZaehler, const QString &datum) const
{
    // The session's user at the tap: the entry waits for that user, whoever logs in later.
    const auto [sessionId, loginname] = getLoginCredentials();
    return ReadingChange{loginname, sessionId, chosenProperty(), identZaehler, datum, 0.0, m_isZaehlerView};
}

std::optional<StoreKey> Repository::queueChange(const ReadingChange &change, const ReadingPlace &place)
{
    try {
        // The day's log shows the reading from the moment it is queued, or neither happened.
        std::optional<StoreKey> key;
        m_context.store->transaction([&] {
            key = OfflineQueue(*m_context.store).enqueue(change);
            ReadingLog(*m_context.store).record(*key, change, place);
        });
        return key;
    } catch (const std::exception &error) {
        printException(change.isDeletion() ? QStringLiteral("Exception delete Zaehlerwert! : ")
                                           : QStringLiteral("Exception save Zaehlerwert! : "),
                       error);
        showErrorToast(notQueuedMessage);
    }
    return std::nullopt;
}

std::optional<StoreKey> Repository::queueSave(const QString &identZaehler, const QString &datum, double wert,
                                              const ReadingPlace &place)
{
    ReadingChange change = makeChange(identZaehler, datum);
    change.wert = wert;
    return queueChange(change, place);
}

std::optional<StoreKey> Repository::queueDelete(const QString &identZaehler, const QString &datum)
{
    ReadingChange change = makeChange(identZaehler, datum);
    change.wert = qint64(-1); // the service removes the reading of a date that receives -1
    return queueChange(change, {});
}

QCoro::Task<bool> Repository::sendNow(std::optional<StoreKey> key)
{
    if (!key)
        co_return false;
    QueueSender *sender = m_context.sender;
    if (!sender)
        co_return true; // a tool without a sender: the entry waits for the app
    sender->sendDirect(*key);
    co_return co_await sender->outcomeOf(*key) != SendOutcome::Refused;
}

QCoro::Task<bool> Repository::saveZW(QString identZaehler, QString datum, double wert)
{
    co_return co_await sendNow(queueSave(identZaehler, datum, wert));
}

QCoro::Task<bool> Repository::deleteZW(QString identZaehler, QString datum)
{
    co_return co_await sendNow(queueDelete(identZaehler, datum));
}

void Repository::markForTakeOver(const QString &lsNr)
{
    StoreCollection &takeOver = m_context.store->collection(globals::takeOverCollection);
    if (!takeOver.values<QString>().contains(lsNr))
        takeOver.add(lsNr);
}

QCoro::Task<> Repository::saveZWUebernahemBoxLS(QString lsNr)
{
    markForTakeOver(lsNr);
    co_return;
}
