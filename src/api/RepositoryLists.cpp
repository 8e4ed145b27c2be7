// Repository: the list queries with their cache, and the size of the offline queue.
#include "api/Repository.h"

#include "api/DetermineState.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <type_traits>

namespace {
// The service refuses a list as too long with this "iValue".
constexpr qint64 listTooLong = -10;
} // namespace

// Besides the list, it carries whether the service refused the list as too long, so that
// getLSListe can tell that refusal apart from other failures, which all leave `list` empty.
template <typename Wrapper> struct Repository::ListOutcome {
    std::optional<Wrapper> list;
    bool tooLong = false; // refused as too long; the message has been shown
};

// The service is asked only when the device is online and the key is either not cached or
// `refresh` is set; otherwise the cache serves. Example: the key is cached, `refresh` is false and
// the device is online, so no request goes out, `stored` stays empty, refreshAfter runs and the
// list is read from the cache.
template <typename Wrapper>
QCoro::Task<Repository::ListOutcome<Wrapper>> Repository::helperListResponse(OrderedMap body, QString cacheKey,
                                                                             QUrl url, ListKind kind, bool refresh)
{
    StoreCollection &cache = m_context.store->collection(globals::cacheCollection);
    // Read before the connection check, so it reflects the cache as it was when the call began.
    const bool cached = cache.contains(cacheKey);
    const bool online = co_await checkConnection();
    // What is stored under the key, as far as it is known without reading it back.
    std::optional<Wrapper> stored;

    if (online && (!cached || refresh)) {
        try {
            const auto answer = RecordAnswer<Wrapper>::decode(co_await makeHttpRequest(url, std::move(body)));
            if (!answer.success()) {
                // This refusal gets an info toast rather than an error toast, and `tooLong` is set
                // so the caller can report it.
                if (answer.code() == listTooLong) {
                    showInfoToast(answer.message());
                    co_return ListOutcome<Wrapper>{std::nullopt, true};
                }
                showErrorToast(answer.message());
                co_return ListOutcome<Wrapper>{};
            }
            // The fresh answer is kept in memory, so the cache is read back only when the
            // following refresh rewrites this same key.
            stored = answer.record();
            // The property list is under the key its refresh reads: refreshed before it is stored.
            if constexpr (std::is_same_v<Wrapper, LSResponse>)
                refreshLSStates(*stored, cache);
            cache.put(cacheKey, *stored);
        } catch (const std::exception &error) {
            console::print(QStringLiteral("Offline: ") + errorText(error));
            // When the request throws, whatever is cached under the key serves, and the kind's
            // refresh is skipped.
            co_return ListOutcome<Wrapper>{cache.get<Wrapper>(cacheKey)};
        }
    }
    // Also a list served from the cache gets freshly computed states.
    if (stored && kind == ListKind::LS)
        co_return ListOutcome<Wrapper>{std::move(stored)};
    // The refresh answers the key it stored anew. When that key is this list's key, the in-memory
    // answer is out of date and is replaced by the stored one. A list that came from the cache is
    // always read from the cache.
    const std::optional<QString> rewritten = refreshAfter(kind);
    if (!stored || rewritten == cacheKey)
        stored = cache.get<Wrapper>(cacheKey);
    co_return ListOutcome<Wrapper>{std::move(stored)};
}

// The meter list is refreshed with `false` and the reading list with `true`. The property's own
// meter list has no refresh, so its answer is returned as it came.
std::optional<QString> Repository::refreshAfter(ListKind kind)
{
    LocalStore &store = *m_context.store;
    switch (kind) {
    case ListKind::LS:
        return updateLSBox(store);
    case ListKind::Wohnung:
        return updateWohnungenBox(store);
    case ListKind::Zaehler:
        return updateZaehlerBox(store, false);
    case ListKind::LSZaehler:
        return std::nullopt;
    case ListKind::ZW:
        return updateZaehlerBox(store, true);
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

QCoro::Task<std::optional<LSResponse>> Repository::getLSListe(QString filter, bool refresh)
{
    OrderedMap body = credentialsBody();
    body.insert(QStringLiteral("Filter"), OrderedMap::text(filter));
    // The property list is cached under the login name, so two users on one device do not see each
    // other's cached list.
    const QString key = cachekeys::ls(getLoginCredentials().second);
    auto outcome =
        co_await helperListResponse<LSResponse>(std::move(body), key, m_endpoints.lsListe, ListKind::LS, refresh);
    // A response with no record and the "over1000" marker: the caller can tell a list refused as
    // too long apart from no list at all.
    if (outcome.tooLong)
        co_return LSResponse(std::nullopt, QStringLiteral("over1000"));
    co_return std::move(outcome.list);
}

QCoro::Task<std::optional<WohnungResponse>> Repository::getWohnungen(QString lsNr, bool refresh)
{
    OrderedMap body = credentialsBody();
    body.insert(QStringLiteral("LSNr"), OrderedMap::text(lsNr));
    auto outcome = co_await helperListResponse<WohnungResponse>(std::move(body), cachekeys::wohnung(lsNr),
                                                                m_endpoints.wohnungListe, ListKind::Wohnung, refresh);
    co_return std::move(outcome.list);
}

QCoro::Task<std::optional<ZaehlerResponse>> Repository::getZaehler(QString identWohnung, bool refresh)
{
    // The chosen property's number goes along with the apartment's ident.
    OrderedMap body = withChosenProperty(credentialsBody());
    body.insert(QStringLiteral("IdentWohnung"), OrderedMap::text(identWohnung));
    auto outcome = co_await helperListResponse<ZaehlerResponse>(std::move(body), cachekeys::zaehler(identWohnung),
                                                                m_endpoints.zaehlerListe, ListKind::Zaehler, refresh);
    co_return std::move(outcome.list);
}

QCoro::Task<std::optional<LSZaehlerResponse>> Repository::getLSZaehler(bool refresh)
{
    OrderedMap body = withChosenProperty(credentialsBody());
    // The property's own meters are cached under the meter key, built from the chosen property's
    // number instead of an apartment ident.
    auto outcome = co_await helperListResponse<LSZaehlerResponse>(
        std::move(body), cachekeys::zaehler(chosenProperty()), m_endpoints.zaehlerListe, ListKind::LSZaehler, refresh);
    co_return std::move(outcome.list);
}

QCoro::Task<std::optional<ZaehlerWertResponse>> Repository::getListeZaehlerWerte(QString identZaehler, bool refresh)
{
    // The apartment-meter history and the property-meter history go to the same endpoint. They
    // differ only in their cache key, so the two are cached apart.
    co_return co_await readingList(identZaehler, cachekeys::zaehlerWert(identZaehler), refresh);
}

QCoro::Task<std::optional<ZaehlerWertResponse>> Repository::getListeZaehlerLSWerte(QString identZaehler, bool refresh)
{
    co_return co_await readingList(identZaehler, cachekeys::zaehlerLSWert(identZaehler), refresh);
}

QCoro::Task<std::optional<ZaehlerWertResponse>> Repository::readingList(QString identZaehler, QString cacheKey,
                                                                        bool refresh)
{
    OrderedMap body = withChosenProperty(credentialsBody());
    body.insert(QStringLiteral("IdentZaehler"), OrderedMap::text(identZaehler));
    auto outcome = co_await helperListResponse<ZaehlerWertResponse>(std::move(body), cacheKey, m_endpoints.readingList,
                                                                    ListKind::ZW, refresh);
    co_return std::move(outcome.list);
}

// Only entries queued under the current login name are counted; the queue can also hold other
// users' entries.
QCoro::Task<int> Repository::savedZaehlerWerte()
{
    // The logged-in user's entries: the others wait for their own users.
    co_return int(OfflineQueue(*m_context.store).countOf(getLoginCredentials().second));
}
