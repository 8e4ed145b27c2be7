// Repository: saving and deleting readings, with the offline queue as fallback.
#include "api/Repository.h"

#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "api/DetermineState.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

namespace {

const QString queuedMessage = QStringLiteral("Übermittlung wurde offline gespeichert und wird "
                                             "automatisch durchgeführt sobald Ihre Verbindung stabil ist");
const QString notQueuedMessage =
    QStringLiteral("Der Wert konnte weder übertragen noch offline gespeichert werden. Bitte erneut versuchen.");

// The queued change of the same meter and date, wherever it stands in the queue.
std::optional<StoreKey> findQueued(const StoreCollection &queue, const ReadingChange &change)
{
    for (const StoreKey &key : queue.keys()) {
        const std::optional<QVariantMap> stored = queue.get<QVariantMap>(key);
        const auto queued = stored ? ReadingChange::fromVariantMap(*stored) : std::nullopt;
        if (queued && queued->identZaehler == change.identZaehler && queued->datum == change.datum)
            return key;
    }
    return std::nullopt;
}

// Puts the reading at the front of the cached history: replaces the newest
// reading when it has the same date, otherwise goes before it.
ZaehlerWertResponse withNewestReading(ZaehlerWertResponse history, const QString &datum, double wert)
{
    QList<ZaehlerWertModel> readings = history.zwList.value_or(QList<ZaehlerWertModel>());
    const ZaehlerWertModel reading(datum, wert);
    if (!readings.isEmpty() && readings.constFirst().date == datum)
        readings.first() = reading;
    else
        readings.prepend(reading);
    history.zwList = std::move(readings);
    return history;
}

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
    const bool online = co_await checkConnection();
    if (online) {
        try {
            const ServiceAnswer answer =
                ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.readingSave, change.toMap()));
            if (!answer.success()) {
                showErrorToast(answer.message());
                co_return false;
            }
            dropQueued(change);
            if (kind == ChangeKind::Save) {
                co_await saveZWUebernahemBoxLS(change.lsNr);
                showSuccessToast(QStringLiteral("Speichern Erfolgreich"));
            } else {
                showSuccessToast(QStringLiteral("Wert wurde gelöscht!"));
                co_await saveZWUebernahemBoxLS(change.lsNr);
                updateZaehlerBox(*m_context.store, true);
            }
            co_return true;
        } catch (const std::exception &error) {
            printException(exceptionPrefix, error);
        }
    }
    try {
        savePostInOfflineDB(change, readingCacheKey(change.identZaehler));
        co_return true;
    } catch (const std::exception &error) {
        // Nothing was kept: the reader must know that the value is not saved.
        printException(exceptionPrefix, error);
        showErrorToast(notQueuedMessage);
    }
    co_return false;
}

void Repository::savePostInOfflineDB(const ReadingChange &entry, const QString &cacheKey)
{
    LocalStore &store = *m_context.store;
    StoreCollection &queue = store.collection(globals::offlineQueueCollection);
    StoreCollection &cache = store.collection(globals::cacheCollection);
    const std::optional<StoreKey> queued = findQueued(queue, entry);
    const std::optional<ZaehlerWertResponse> history = cache.get<ZaehlerWertResponse>(cacheKey);

    // The entry and the history that shows it survive a restart together, or neither does.
    store.transaction([&] {
        if (queued)
            queue.put(*queued, entry.toVariantMap());
        else
            queue.add(entry.toVariantMap());
        if (history)
            cache.put(cacheKey, withNewestReading(*history, entry.datum, entry.wertAsDouble()));
    });
    console::print(QStringLiteral("Data saved in ") + queue.name());
    showInfoToast(queuedMessage);
}

void Repository::dropQueued(const ReadingChange &change)
{
    StoreCollection &queue = m_context.store->collection(globals::offlineQueueCollection);
    // Sent later, the older queued value would overwrite the one the service just took.
    if (const std::optional<StoreKey> queued = findQueued(queue, change))
        queue.remove(*queued);
}

QCoro::Task<> Repository::saveZWUebernahemBoxLS(QString lsNr)
{
    StoreCollection &takeOver = m_context.store->collection(globals::takeOverCollection);
    if (!takeOver.values<QString>().contains(lsNr))
        takeOver.add(lsNr);
    co_return;
}
