// "Heute abgelesen" with 2,000 readings of the day, from its making to the drawn frame,
// next to the property table drawn with 2,000 properties (the same list machinery: a
// list area, a reused-row list view over a list model). The goal: at most 1.2 times
// the property table. The property list goes to the reading service each round (and,
// in a second measure, comes from the cache); the day's readings come from the local store.
#include "ScreenSetup.h"
#include "api/ReadingLog.h"
#include "store/LocalStore.h"
#include "views/zaehler/bloc/DayReadingsState.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(TessariaPlugin)

namespace {

constexpr int rowCount = 2000;
using bench::login;

// 2,000 properties; and 2,000 readings of today in the log, a third of them sent.
struct Environment : bench::ScreenSetup {
    Environment() : ScreenSetup(bench::readerData(rowCount, QJsonArray()), QSize(800, 1000))
    {
        if (!error.isEmpty())
            return;
        service.setListLimit(rowCount); // the service's own limit is 1,000 properties
        ReadingLog log(*store);
        store->transaction([&] {
            for (int i = 0; i < rowCount; ++i) {
                const ReadingChange change{login,
                                           {},
                                           QString::number(1 + i / 20),
                                           QStringLiteral("Z-") + QString::number(i),
                                           QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                           100.0 + i / 7.0,
                                           true};
                const QString property = QString::number(1 + i / 20);
                // The records as the property and apartment lists hand them over.
                const QVariantMap propertyRecord{{QStringLiteral("abrBis"), QStringLiteral("31.12.2026")},
                                                 {QStringLiteral("abrVon"), QStringLiteral("01.01.2026")},
                                                 {QStringLiteral("ident"), QStringLiteral("LS-") + property},
                                                 {QStringLiteral("nr"), property},
                                                 {QStringLiteral("ort"), QStringLiteral("Messstadt")},
                                                 {QStringLiteral("plz"), QStringLiteral("11111")},
                                                 {QStringLiteral("strasse"), QStringLiteral("Messweg ") + property},
                                                 {QStringLiteral("hatBoxDP"), false},
                                                 {QStringLiteral("status"), 0},
                                                 {QStringLiteral("hatZaehlerLS"), false}};
                const QVariantMap apartmentRecord{{QStringLiteral("ident"), QStringLiteral("W-%1").arg(i)},
                                                  {QStringLiteral("nr"), i % 20},
                                                  {QStringLiteral("lage"), QStringLiteral("OG")},
                                                  {QStringLiteral("ort"), QStringLiteral("Messstadt")},
                                                  {QStringLiteral("plz"), QStringLiteral("11111")},
                                                  {QStringLiteral("strasse"), QStringLiteral("Messweg ") + property},
                                                  {QStringLiteral("status"), 0},
                                                  {QStringLiteral("nutzer"), QStringLiteral("Nutzer %1").arg(i % 20)}};
                const ReadingPlace place{QStringLiteral("%1, Messweg %1, 11111 Messstadt").arg(property),
                                         QStringLiteral("%1, OG, Nutzer %1").arg(i % 20),
                                         QStringLiteral("HKV-") + QString::number(i), propertyRecord, apartmentRecord};
                log.record(StoreKey(qint64(i)), change, place);
            }
        });
    }
};

Environment *env = nullptr;

// The list count the screen's holder shows.
int shownCount(const QQuickItem &screen, const QString &holderName)
{
    const auto *holder = screen.findChild<QObject *>(holderName);
    const auto *rows = holder ? holder->property("rows").value<QObject *>() : nullptr;
    return rows ? rows->property("count").toInt() : -1;
}

// `beforeEach` runs untimed before each drawing.
template <typename Prepare>
void measureDrawn(benchmark::State &state, const QString &path, const QString &holderName, Prepare beforeEach)
{
    if (!env->ready(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        beforeEach();
        state.ResumeTiming();
        auto drawn = env->drawScreen(path, holderName, {});
        if (!drawn || shownCount(*drawn, holderName) != rowCount)
            state.SkipWithError("the list was not drawn");
        state.PauseTiming();
        drawn.reset();
        state.ResumeTiming();
    }
}

void BM_PropertyTable2000Drawn(benchmark::State &state)
{
    measureDrawn(state, QStringLiteral("views/liegenschaften/ui/LiegenschaftenScreen.qml"), QStringLiteral("lsBloc"),
                 [] { env->forget(cachekeys::ls(login)); });
}
BENCHMARK(BM_PropertyTable2000Drawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same table from the cached list, as the day's readings come from the store.
void BM_PropertyTable2000DrawnCached(benchmark::State &state)
{
    measureDrawn(state, QStringLiteral("views/liegenschaften/ui/LiegenschaftenScreen.qml"), QStringLiteral("lsBloc"),
                 [] {});
}
BENCHMARK(BM_PropertyTable2000DrawnCached)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every open, also the first after the app's start, decodes the day's entries from the
// store's values; nothing of them is kept between two opens.
void BM_DayReadings2000FirstDrawn(benchmark::State &state)
{
    measureDrawn(state, QStringLiteral("views/zaehler/ui/DayReadingsScreen.qml"), QStringLiteral("dayReadingsState"),
                 [] {});
}
BENCHMARK(BM_DayReadings2000FirstDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The screen state alone, without a screen: tells the screen's share from the log's.
void BM_DayReadings2000State(benchmark::State &state)
{
    if (!env->ready(state))
        return;
    for (auto _ : state) {
        DayReadingsState day(env->context(), nullptr);
        if (day.rows()->count() != rowCount)
            state.SkipWithError("the readings were not read");
    }
}
BENCHMARK(BM_DayReadings2000State)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, env);
}
