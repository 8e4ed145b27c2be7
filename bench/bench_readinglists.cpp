// The property and meter lists from the event to the drawn frame, each next to the
// bare list query of the same data: 1,000 properties, and an apartment with 200 meters.
// Every round starts without a cached list, so both go to the reading service. While
// the list loads, the screen's loading indicator turns; offscreen its frames are drawn
// by the processor, on the thread that also runs the query.
#include "ScreenSetup.h"
#include "api/Repository.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"

#include <QCoroTask>
#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

constexpr int propertyCount = 1000;
constexpr int meterCount = 200;
using bench::apartment;
using bench::login;

// The 200 meters of the first apartment, each with one reading of the last days.
QJsonArray benchMeters()
{
    QJsonArray meters;
    for (int m = 1; m <= meterCount; ++m)
        meters.append(
            bench::meterData("Z-" + QString::number(m), m, "heute-" + QString::number(m % 9), 100.0 + m / 7.0));
    return meters;
}

// The service set-up, and a window with the app's QML.
struct Environment : bench::ScreenSetup {
    Environment() : ScreenSetup(bench::readerData(propertyCount, benchMeters()), QSize(800, 1000)) {}
};

Environment *env = nullptr;

// One list screen: its file, its holder, its arguments, the cache entry of its list
// and the length of the list.
struct ListScreen {
    QString path;
    QString holderName;
    QVariantMap properties;
    QString cacheKey;
    int count;
};

// The list count the holder of the screen shows.
int shownCount(const QQuickItem &screen, const QString &holderName)
{
    const auto *holder = screen.findChild<QObject *>(holderName);
    const auto *list = holder ? holder->property("list").value<QObject *>() : nullptr;
    return list ? list->property("count").toInt() : -1;
}

void measureDrawn(benchmark::State &state, const ListScreen &screen)
{
    if (!env->ready(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        env->forget(screen.cacheKey);
        state.ResumeTiming();
        auto drawn = env->drawScreen(screen.path, screen.holderName, screen.properties);
        if (!drawn || shownCount(*drawn, screen.holderName) != screen.count)
            state.SkipWithError("the list was not drawn");
        state.PauseTiming();
        drawn.reset();
        state.ResumeTiming();
    }
}

// `query` answers the length of the list it got.
template <typename Query> void measureQuery(benchmark::State &state, const QString &cacheKey, int count, Query query)
{
    if (!env->ready(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        env->forget(cacheKey);
        state.ResumeTiming();
        if (query() != count)
            state.SkipWithError("the list did not arrive");
    }
}

const ListScreen propertyScreen{QStringLiteral("views/liegenschaften/ui/LiegenschaftenScreen.qml"),
                                QStringLiteral("lsBloc"),
                                {},
                                cachekeys::ls(login),
                                propertyCount};

void BM_PropertyListDrawn(benchmark::State &state)
{
    measureDrawn(state, propertyScreen);
}
BENCHMARK(BM_PropertyListDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The holder alone, without a screen: tells the screen's share from the holder's.
void BM_PropertyListHolder(benchmark::State &state)
{
    measureQuery(state, propertyScreen.cacheKey, propertyCount, [] {
        GetLSBloc bloc(env->context(), nullptr);
        QEventLoop loop;
        QObject::connect(&bloc, &StateNotifier::stateChanged, &loop, [&bloc, &loop] {
            if (bloc.status() != ListStatus::Loading)
                loop.quit();
        });
        bloc.add(LSEvents::fetchLS);
        loop.exec();
        return bloc.list()->count();
    });
}
BENCHMARK(BM_PropertyListHolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PropertyListQuery(benchmark::State &state)
{
    measureQuery(state, propertyScreen.cacheKey, propertyCount, [] {
        Repository repository(env->context());
        const auto list = QCoro::waitFor(repository.getLSListe(QStringLiteral(""), false));
        return list && list->ls ? int(list->ls->size()) : -1;
    });
}
BENCHMARK(BM_PropertyListQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeterListDrawn(benchmark::State &state)
{
    measureDrawn(state, {QStringLiteral("views/zaehler/ui/ZaehlerScreen.qml"),
                         QStringLiteral("zaehlerBloc"),
                         {{"property", QVariantMap{{"nr", "1"}}},
                          {"apartment", QVariantMap{{"ident", apartment}, {"lage", "EG"}}}},
                         cachekeys::zaehler(apartment),
                         meterCount});
}
BENCHMARK(BM_MeterListDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeterListQuery(benchmark::State &state)
{
    Globals::instance().setIsZaehlerView(true);
    measureQuery(state, cachekeys::zaehler(apartment), meterCount, [] {
        Repository repository(env->context());
        const auto list = QCoro::waitFor(repository.getZaehler(apartment, false));
        return list && list->zaehler ? int(list->zaehler->size()) : -1;
    });
}
BENCHMARK(BM_MeterListQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::runScreenBenchmarks(argc, argv, env);
}
