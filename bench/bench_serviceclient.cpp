// The service client against the reading service on loopback, each next to the
// bare work it cannot avoid: the property list query of 1,000 properties, the
// re-send of 1,000 queued readings and one durable offline save.
#include "BenchService.h"
#include "api/DetermineState.h"
#include "api/ReadingLog.h"
#include "api/Repository.h"
#include "platform/FakeConnectivityProbe.h"
#include "state/SavedPostsCubit.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int propertyCount = 1000;
constexpr int queuedCount = 1000;
constexpr int meterCount = 10;

// The ten meters of the first apartment.
QJsonArray benchMeters()
{
    QJsonArray meters;
    for (int m = 0; m < meterCount; ++m)
        meters.append(QJsonObject{
            {"Ident", "Z-" + QString::number(m)}, {"Nr", m}, {"ZNr", "HKV"}, {"Typ", "HKV"}, {"IdentTyp", "HKV"}});
    return meters;
}

QString dateDaysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(QStringLiteral("dd.MM.yyyy"));
}

// The client and the service, once for the whole run, with the first meter chosen. The
// service answers on a thread of its own, as a server elsewhere does.
struct Environment : bench::ServiceSetup {
    Environment() : ServiceSetup(bench::readerData(propertyCount, benchMeters()), bench::ServicePlace::OwnThread)
    {
        if (!error.isEmpty())
            return;
        SharedPref().addStringValueToSF(QStringLiteral("zaehlerIdent"), QStringLiteral("Z-0"));
        Globals::instance().setIsZaehlerView(true);
    }

    ReadingChange change(int index) const
    {
        return ReadingChange{bench::login,
                             sessionId,
                             QStringLiteral("1"),
                             QStringLiteral("Z-") + QString::number(index % meterCount),
                             dateDaysAgo(index / meterCount),
                             100.0 + index,
                             true};
    }
};

Environment *env = nullptr;

// The coroutine resumes inside the reply's finished signal, where the reply must not be deleted.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

QCoro::Task<QByteArray> barePost(QNetworkAccessManager *network, QUrl url, QByteArray body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network->post(request, body));
    co_await reply.get();
    co_return reply->readAll();
}

// ---- the property list of 1,000 properties

void BM_PropertyListQuery(benchmark::State &state)
{
    if (!env->ready(state))
        return;
    for (auto _ : state) {
        Repository repository(env->context());
        const auto list = QCoro::waitFor(repository.getLSListe(QStringLiteral(""), true));
        if (!list || !list->ls || list->ls->size() != propertyCount)
            state.SkipWithError("the list did not arrive");
    }
}
BENCHMARK(BM_PropertyListQuery)->Unit(benchmark::kMillisecond);

void BM_PropertyListBarePostAndParse(benchmark::State &state)
{
    if (!env->ready(state))
        return;
    const QUrl url(env->service.baseUrl().toString() + QStringLiteral("/LS/Liste"));
    const QByteArray body = OrderedMap{
        {QStringLiteral("Loginname"), QStringLiteral("bench")},
        {QStringLiteral("SessionId"), env->sessionId},
        {QStringLiteral("Filter"),
         QStringLiteral("")}}.toJson();
    for (auto _ : state) {
        const QJsonDocument answer = QJsonDocument::fromJson(QCoro::waitFor(barePost(&env->network, url, body)));
        if (answer.object().value(QStringLiteral("LS")).toArray().size() != propertyCount)
            state.SkipWithError("the list did not arrive");
    }
}
BENCHMARK(BM_PropertyListBarePostAndParse)->Unit(benchmark::kMillisecond);

// ---- re-sending 1,000 queued readings

void BM_QueueResend(benchmark::State &state)
{
    if (!env->ready(state))
        return;
    SavedPostsCubit savedPosts(nullptr);
    StoreCollection &queue = env->store->collection(globals::offlineQueueCollection);
    for (auto _ : state) {
        state.PauseTiming();
        // Each queued as a save queues it: with its entry in the day's log.
        env->store->transaction([&queue] {
            queue.clear();
            ReadingLog log(*env->store);
            for (int i = 0; i < queuedCount; ++i) {
                const ReadingChange change = env->change(i);
                const ReadingPlace place{QStringLiteral("1, Messweg 1, 11111 Messstadt"),
                                         QStringLiteral("1, OG, Nutzer 1"),
                                         QStringLiteral("HKV-") + QString::number(i),
                                         {{QStringLiteral("nr"), QStringLiteral("1")}},
                                         {{QStringLiteral("ident"), change.identZaehler}}};
                log.record(queue.add(change.toVariantMap()), change, place);
            }
        });
        Messages::instance().clearHistory();
        state.ResumeTiming();

        Repository repository(env->context());
        QCoro::waitFor(
            repository.checkForConnectionAndTrySubmit([&savedPosts](int left) { savedPosts.showPosts(left); }));
        if (!queue.isEmpty())
            state.SkipWithError("not every entry was sent");
    }
    state.SetItemsProcessed(state.iterations() * queuedCount);
}
BENCHMARK(BM_QueueResend)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareSequentialPosts(benchmark::State &state)
{
    if (!env->ready(state))
        return;
    const QUrl url(env->service.baseUrl().toString() + QStringLiteral("/Verbrauch/SpeichernZaehlerwert"));
    QList<QByteArray> bodies;
    for (int i = 0; i < queuedCount; ++i)
        bodies.append(env->change(i).toMap().toJson());
    for (auto _ : state) {
        for (const QByteArray &body : std::as_const(bodies))
            benchmark::DoNotOptimize(QCoro::waitFor(barePost(&env->network, url, body)));
    }
    state.SetItemsProcessed(state.iterations() * queuedCount);
}
BENCHMARK(BM_BareSequentialPosts)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the durable write at the tap

constexpr int historyLength = 20;
constexpr int distinctChanges = 100; // the steady size of the queue

// What "Speichern" does before anything else: the change, with the cached history that
// shows it, written to the offline queue in one durable transaction (the sender then
// sends it; not part of this measure).
void BM_OfflineSave(benchmark::State &state)
{
    if (!env->ready(state))
        return;
    StoreCollection &cache = env->store->collection(globals::cacheCollection);
    QList<ZaehlerWertModel> readings;
    for (int day = 0; day < historyLength; ++day)
        readings.append(ZaehlerWertModel(dateDaysAgo(30 + day), 100.0 - day));
    for (int m = 0; m < meterCount; ++m)
        cache.put(cachekeys::zaehlerWert(QStringLiteral("Z-") + QString::number(m)),
                  ZaehlerWertResponse(readings, QStringLiteral("")));
    env->store->collection(globals::offlineQueueCollection).clear();
    // The reading screen's holder keeps its service client.
    Repository repository(env->context());
    int index = 0;
    for (auto _ : state) {
        const ReadingChange change = env->change(index % distinctChanges);
        // Each round corrects the readings of the last one: a save that changed nothing
        // would write nothing (and sync nothing).
        const double value = change.wertAsDouble() + index / distinctChanges;
        ++index;
        if (!repository.queueSave(change.identZaehler, change.datum, value))
            state.SkipWithError("the save was not queued");
    }
    env->store->collection(globals::offlineQueueCollection).clear();
}
BENCHMARK(BM_OfflineSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same durability as the local store: write-ahead log, full sync, one process.
void BM_BareSqliteInsertAndCommit(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    const QByteArray path = env->folder.filePath(QStringLiteral("bare.sqlite")).toUtf8();
    // SQLite's own file system, not the one the store makes the default.
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
    for (const char *sql : {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
                            "CREATE TABLE IF NOT EXISTS entries (collection TEXT, key INTEGER, value BLOB, "
                            "PRIMARY KEY (collection, key))"})
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES ('savePosts', ?, ?)", -1, &insert, nullptr);
    const QByteArray value = env->change(0).toMap().toJson();
    qint64 key = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(insert, 1, key++ % distinctChanges);
        sqlite3_bind_blob(insert, 2, value.constData(), int(value.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteInsertAndCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, env);
}
