// Repository: saving and deleting readings, with the offline queue as fallback.
#include "api/Repository.h"

#include "api/DetermineState.h"
#include "api/OfflineQueue.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

namespace {

const QString queuedMessage = QStringLiteral("Übermittlung wurde offline gespeichert und wird "
                                             "automatisch durchgeführt sobald Ihre Verbindung stabil ist");
const QString notQueuedMessage =
    QStringLiteral("Der Wert konnte weder übertragen noch offline gespeichert werden. Bitte erneut versuchen.");

} // namespace

QString Repository::readingCacheKey(const QString &identZaehler) const
{
    return m_isZaehlerView ? cachekeys::zaehlerWert(identZaehler) : cachekeys::zaehlerLSWert(identZaehler);
}

ReadingChange Repository::makeChange(const QString &identZaehler, const QString &datum) const
{
    const auto [sessionId, loginname] = getLoginCredentials();
    return ReadingChange{loginname, sessionId, chosenProperty(), identZaehler, datum, 0.0, m_isZaehlerView};
}

QCoro::Task<bool> Repository::saveZW(QString identZaehler, QString datum, double wert)
{
    ReadingChange change = makeChange(identZaehler, datum);
    change.wert = wert;
    co_return co_await sendOrQueue(std::move(change), ChangeKind::Save);
}

QCoro::Task<bool> Repository::deleteZW(QString identZaehler, QString datum)
{
    ReadingChange change = makeChange(identZaehler, datum);
    change.wert = qint64(-1); // the service removes the reading of a date that receives -1
    co_return co_await sendOrQueue(std::move(change), ChangeKind::Delete);
}

QCoro::Task<bool> Repository::sendOrQueue(ReadingChange change, ChangeKind kind)
{
    const QString exceptionPrefix = kind == ChangeKind::Save ? QStringLiteral("Exception save Zaehlerwert! : ")
                                                             : QStringLiteral("Exception delete Zaehlerwert! : ");
    const QString cacheKey = readingCacheKey(change.identZaehler);
    OfflineQueue queue(*m_context.store);
    // On disk before anything goes on the way: should the app end while the request
    // runs, the change is still there to be sent.
    std::optional<QueuedChange> queued;
    try {
        queued = queue.enqueue(change, cacheKey);
    } catch (const std::exception &error) {
        printException(exceptionPrefix, error);
    }

    m_lastSuccess.reset();
    if (!co_await checkConnection() || m_lastSuccess == false) {
        // Offline, or the session is gone: the change waits for the next run.
        if (!queued)
            showErrorToast(notQueuedMessage);
        else
            showInfoToast(queuedMessage);
        co_return queued.has_value();
    }

    if (queued)
        OfflineQueue::markBeingSent(queued->key, true);
    std::optional<bool> accepted;
    try {
        change.sessionId = getLoginCredentials().first;
        const ServiceAnswer answer =
            ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.readingSave, change.toMap()));
        accepted = answer.success();
        if (!*accepted) {
            if (queued)
                queue.withdraw(*queued);
            showErrorToast(answer.message());
        }
    } catch (const std::exception &error) {
        printException(exceptionPrefix, error);
    }
    if (queued)
        OfflineQueue::markBeingSent(queued->key, false);

    if (!accepted) {
        // No answer: the change stays queued for the next run.
        if (!queued)
            showErrorToast(notQueuedMessage);
        else
            showInfoToast(queuedMessage);
        co_return queued.has_value();
    }
    if (!*accepted)
        co_return false;
    try {
        if (queued)
            queue.removeIfUnchanged(queued->key, queued->change);
        co_await saveZWUebernahemBoxLS(change.lsNr);
        showSuccessToast(kind == ChangeKind::Save ? QStringLiteral("Speichern Erfolgreich")
                                                  : QStringLiteral("Wert wurde gelöscht!"));
        if (kind == ChangeKind::Delete)
            updateZaehlerBox(*m_context.store, true);
    } catch (const std::exception &error) {
        // The service has the change; a queued copy is sent once more later, which it takes as the same.
        printException(exceptionPrefix, error);
    }
    co_return true;
}

QCoro::Task<> Repository::saveZWUebernahemBoxLS(QString lsNr)
{
    StoreCollection &takeOver = m_context.store->collection(globals::takeOverCollection);
    if (!takeOver.values<QString>().contains(lsNr))
        takeOver.add(lsNr);
    co_return;
}
