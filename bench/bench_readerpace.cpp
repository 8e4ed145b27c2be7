// The reader's progress on the apartment list of a property with 200 apartments and
// 2,000 meters: drawn with each apartment's count and the property's total, next to
// the same list of a property whose meter lists are not cached, whose rows show no
// counts (its header only says that no meter list is loaded).
// Both lists come from the cache; the counts read every cached meter list and the
// offline queue.
#include "ScreenSetup.h"
#include "api/Repository.h"
#include "utilities/Globals.h"
#include "views/lists/ListHolder.h"

#include <QCoroTask>
#include <QJsonArray>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int apartmentCount = 200;
constexpr int metersPerApartment = 10;
const QString counted = QStringLiteral("1");   // its meter lists are cached
const QString uncounted = QStringLiteral("2"); // only its apartment list is

// A property of 200 apartments with ten meters each, every third meter read in the
// last days.
QJsonObject propertyData(const QString &nr)
{
    QJsonArray apartments;
    for (int a = 1; a <= apartmentCount; ++a) {
        QJsonArray meters;
        for (int m = 1; m <= metersPerApartment; ++m) {
            const QString date = m % 3 == 0 ? QStringLiteral("heute-2") : QStringLiteral("heute-90");
            meters.append(bench::meterData(QStringLiteral("Z-%1-%2-%3").arg(nr).arg(a).arg(m), m, date, 10.0 + m));
        }
        apartments.append(QJsonObject{{"Ident", QStringLiteral("W-%1-%2").arg(nr).arg(a)},
                                      {"Nr", a},
                                      {"Lage", QStringLiteral("OG %1").arg(a)},
                                      {"NutzerAktuell", "Muster"},
                                      {"Zaehler", meters}});
    }
    return bench::propertyData(nr, apartments);
}

QJsonObject readerData()
{
    QJsonObject data = bench::readerData(1, QJsonArray());
    QJsonArray numbers{counted, uncounted};
    QJsonArray users = data.value("Benutzer").toArray();
    QJsonObject user = users.at(0).toObject();
    user.insert("Liegenschaften", numbers);
    data.insert("Benutzer", QJsonArray{user});
    data.insert("Liegenschaften", QJsonArray{propertyData(counted), propertyData(uncounted)});
    return data;
}

struct Environment : bench::ScreenSetup {
    Environment() : ScreenSetup(readerData(), QSize(800, 1000))
    {
        if (error.isEmpty())
            cacheLists();
    }

    // Both apartment lists, and the meter lists of the counted property, as a reader
    // who has opened each apartment leaves them.
    void cacheLists()
    {
        Globals::instance().setIsZaehlerView(true);
        Repository repository(context());
        for (const QString &nr : {counted, uncounted}) {
            if (!QCoro::waitFor(repository.getWohnungen(nr, false)))
                error = QStringLiteral("the apartments of %1 did not arrive").arg(nr);
        }
        SharedPref().addStringValueToSF(QStringLiteral("lsNr"), counted);
        for (int a = 1; a <= apartmentCount && error.isEmpty(); ++a) {
            const QString ident = QStringLiteral("W-%1-%2").arg(counted).arg(a);
            SharedPref().addStringValueToSF(QStringLiteral("wohnungIdent"), ident);
            if (!QCoro::waitFor(repository.getZaehler(ident, false)))
                error = QStringLiteral("the meters of %1 did not arrive").arg(ident);
        }
    }
};

Environment *env = nullptr;

// Makes the apartment list of the property in the window and waits until it is drawn.
std::unique_ptr<QQuickItem> drawApartments(const QString &nr)
{
    SharedPref().addStringValueToSF(QStringLiteral("lsNr"), nr);
    return env->drawScreen(QStringLiteral("views/wohnungen/ui/WohnungenScreen.qml"), QStringLiteral("wohnungBloc"),
                           {{"property", QVariantMap{{"nr", nr}}}});
}

void measure(benchmark::State &state, const QString &nr, bool withCounts)
{
    if (!env->ready(state))
        return;
    // Without cached meter lists the header says only that none is loaded.
    const QString expected =
        withCounts ? QStringLiteral("600 von 2000 gelesen") : QStringLiteral("200 Wohnungen noch nicht geladen");
    for (auto _ : state) {
        auto drawn = drawApartments(nr);
        const auto *holder = drawn ? drawn->findChild<ListHolder *>(QStringLiteral("wohnungBloc")) : nullptr;
        if (!holder || holder->progressText() != expected)
            state.SkipWithError("the list was not drawn with the expected counts");
        state.PauseTiming();
        drawn.reset();
        state.ResumeTiming();
    }
}

void BM_ApartmentListWithCounts(benchmark::State &state)
{
    measure(state, counted, true);
}
BENCHMARK(BM_ApartmentListWithCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApartmentListWithoutCounts(benchmark::State &state)
{
    measure(state, uncounted, false);
}
BENCHMARK(BM_ApartmentListWithoutCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::runScreenBenchmarks(argc, argv, env);
}
