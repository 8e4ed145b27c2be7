// The service client against the reading service on loopback, each next to the
// bare work it cannot avoid: the property list query of 1,000 properties, the
// re-send of 1,000 queued readings and one durable offline save.
#include "ReadingService.h"
#include "api/Repository.h"
#include "platform/FakeConnectivityProbe.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"
#include "utilities/DetermineState.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"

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

// One reader with 1,000 properties; the first one has an apartment with ten meters.
QJsonObject benchData()
{
    QJsonArray properties;
    QJsonArray numbers;
    for (int i = 1; i <= propertyCount; ++i) {
        const QString nr = QString::number(i);
        QJsonObject property{{"Nr", nr}, {"Ident", "LS-" + nr}, {"Strasse", "Messweg " + nr}, {"PLZ", "12345"},
                             {"Ort", "Teststadt"}, {"AbrVon", "01.01.2025"}, {"AbrBis", "31.12.2025"},
                             {"Gueltig", QJsonObject{{"Von", "heute-400"}, {"Bis", "heute"}}}};
        QJsonArray meters;
        for (int m = 0; i == 1 && m < meterCount; ++m)
            meters.append(QJsonObject{{"Ident", "Z-" + QString::number(m)}, {"Nr", m}, {"ZNr", "HKV"}, {"Typ", "HKV"},
                                      {"IdentTyp", "HKV"}});
        property.insert("Wohnungen", QJsonArray{QJsonObject{{"Ident", "W-" + nr}, {"Nr", 1}, {"Zaehler", meters}}});
        properties.append(property);
        numbers.append(nr);
    }
    const QJsonObject account{{"Name", "Bench"}, {"KannAblesen", true}, {"IstAbleser", true}};
    return {{"MinVersion", 1},
            {"Upload", QJsonObject{{"Host", "127.0.0.1"}, {"Port", 22}, {"Benutzer", "u"}, {"Passwort", "p"}}},
            {"Benutzer", QJsonArray{QJsonObject{{"Login", "bench"}, {"Passwort", "benchpass"},
                                                {"Liegenschaften", numbers}, {"Konto", account}}}},
            {"Liegenschaften", properties}};
}

QString dateDaysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(QStringLiteral("dd.MM.yyyy"));
}

// The client and the service, once for the whole run.
struct Environment {
    QTemporaryDir folder;
    ReadingService service;
    QNetworkAccessManager network;
    FakeConnectivityProbe probe;
    std::unique_ptr<LocalStore> store;
    QString sessionId;
    QString error;

    Environment()
    {
        const QString dataPath = folder.filePath(QStringLiteral("data.json"));
        QFile file(dataPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(benchData()).toJson()) < 0) {
            error = QStringLiteral("cannot write the data file");
            return;
        }
        file.close();
        if (!service.loadData(dataPath, &error) || service.listen() == 0)
            return;
        service.setKeepsRequests(false);
        qputenv("TESSARIA_BASE_URL", service.baseUrl().toString().toUtf8());
        if (const auto problem = SharedPref::init(folder.filePath(QStringLiteral("settings.ini")))) {
            error = *problem;
            return;
        }
        store = LocalStore::open(folder.filePath(QStringLiteral("store.sqlite")));
        registerRecordLayouts(*store);
        sessionId = service.openSession(QStringLiteral("bench"));
        const SharedPref prefs;
        prefs.addStringValueToSF(QStringLiteral("sessionId"), sessionId);
        prefs.addStringValueToSF(QStringLiteral("loginname"), QStringLiteral("bench"));
        prefs.addStringValueToSF(QStringLiteral("lsNr"), QStringLiteral("1"));
        prefs.addStringValueToSF(QStringLiteral("wohnungIdent"), QStringLiteral("W-1"));
        prefs.addStringValueToSF(QStringLiteral("zaehlerIdent"), QStringLiteral("Z-0"));
        Globals::instance().setIsZaehlerView(true);
    }

    ServiceContext context() { return ServiceContext{&network, &probe, store.get(), nullptr}; }

    ReadingChange change(int index) const
    {
        return ReadingChange{QStringLiteral("bench"), sessionId, QStringLiteral("1"),
                             QStringLiteral("Z-") + QString::number(index % meterCount), dateDaysAgo(index / meterCount),
                             100.0 + index, true};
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

// False, and the benchmark reported as failed, when the environment could not be set up.
bool ready(benchmark::State &state)
{
    if (env->error.isEmpty())
        return true;
    state.SkipWithError(qPrintable(env->error));
    return false;
}

// ---- the property list of 1,000 properties

void BM_PropertyListQuery(benchmark::State &state)
{
    if (!ready(state))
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
    if (!ready(state))
        return;
    const QUrl url(env->service.baseUrl().toString() + QStringLiteral("/LS/Liste"));
    const QByteArray body = OrderedMap{{QStringLiteral("Loginname"), QStringLiteral("bench")},
                                       {QStringLiteral("SessionId"), env->sessionId},
                                       {QStringLiteral("Filter"), QStringLiteral("")}}
                                .toJson();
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
    if (!ready(state))
        return;
    SavedPostsCubit savedPosts(nullptr);
    StoreCollection &queue = env->store->collection(globals::offlineQueueCollection);
    for (auto _ : state) {
        state.PauseTiming();
        env->store->transaction([&queue] {
            queue.clear();
            for (int i = 0; i < queuedCount; ++i)
                queue.add(env->change(i).toVariantMap());
        });
        Messages::instance().clearHistory();
        state.ResumeTiming();

        Repository repository(env->context());
        QCoro::waitFor(repository.checkForConnectionAndTrySubmit(&savedPosts));
        if (!queue.isEmpty())
            state.SkipWithError("not every entry was sent");
    }
    state.SetItemsProcessed(state.iterations() * queuedCount);
}
BENCHMARK(BM_QueueResend)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareSequentialPosts(benchmark::State &state)
{
    if (!ready(state))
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

// ---- one durable offline save

constexpr int historyLength = 20;
constexpr int distinctChanges = 100; // the steady size of the queue

void BM_OfflineSave(benchmark::State &state)
{
    if (!ready(state))
        return;
    StoreCollection &cache = env->store->collection(globals::cacheCollection);
    QList<ZaehlerWertModel> readings;
    for (int day = 0; day < historyLength; ++day)
        readings.append(ZaehlerWertModel(dateDaysAgo(30 + day), 100.0 - day));
    for (int m = 0; m < meterCount; ++m)
        cache.put(cachekeys::zaehlerWert(QStringLiteral("Z-") + QString::number(m)), ZaehlerWertResponse(readings, QStringLiteral("")));
    env->store->collection(globals::offlineQueueCollection).clear();
    env->probe.setOnline(false);
    int index = 0;
    for (auto _ : state) {
        const ReadingChange change = env->change(index++ % distinctChanges);
        Repository repository(env->context());
        if (!QCoro::waitFor(repository.saveZW(change.identZaehler, change.datum, change.wertAsDouble())))
            state.SkipWithError("the save was not queued");
        if (index % 1000 == 0)
            Messages::instance().clearHistory();
    }
    env->probe.setOnline(true);
}
BENCHMARK(BM_OfflineSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same durability as the local store: write-ahead log, full sync, one process.
void BM_BareSqliteInsertAndCommit(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    const QByteArray path = env->folder.filePath(QStringLiteral("bare.sqlite")).toUtf8();
    sqlite3_open(path.constData(), &db);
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
    Environment environment;
    env = &environment;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    env = nullptr;
    environment.store.reset();
    SharedPref::close();
    return 0;
}
