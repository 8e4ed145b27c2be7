// The reader's progress on the apartment list of a property with 200 apartments and
// 2,000 meters: drawn with each apartment's count and the property's total, next to
// the same list of a property whose meter lists are not cached, whose rows show no
// counts (its header only says that no meter list is loaded).
// Both lists come from the cache; the counts read every cached meter list and the
// offline queue.
#include "BenchService.h"
#include "api/DetermineState.h"
#include "api/Repository.h"
#include "app/AppHolders.h"
#include "app/UserInterface.h"
#include "state/HolderRegistry.h"
#include "utilities/Globals.h"
#include "views/records/ListHolder.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

Q_IMPORT_QML_PLUGIN(TessariaPlugin)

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
            const QString ident = QStringLiteral("Z-%1-%2-%3").arg(nr).arg(a).arg(m);
            const QString date = m % 3 == 0 ? QStringLiteral("heute-2") : QStringLiteral("heute-90");
            meters.append(QJsonObject{{"Ident", ident},
                                      {"Nr", m},
                                      {"ZNr", "HKV-" + ident},
                                      {"Typ", "Heizkostenverteiler"},
                                      {"IdentTyp", "HKV"},
                                      {"Raum", "Wohnzimmer"},
                                      {"Zaehlerwerte", QJsonArray{QJsonObject{{"Datum", date}, {"Wert", 10.0 + m}}}}});
        }
        apartments.append(QJsonObject{{"Ident", QStringLiteral("W-%1-%2").arg(nr).arg(a)},
                                      {"Nr", a},
                                      {"Lage", QStringLiteral("OG %1").arg(a)},
                                      {"NutzerAktuell", "Muster"},
                                      {"Zaehler", meters}});
    }
    return QJsonObject{{"Nr", nr},
                       {"Ident", "LS-" + nr},
                       {"Strasse", "Messweg " + nr},
                       {"PLZ", "12345"},
                       {"Ort", "Teststadt"},
                       {"AbrVon", "01.01.2025"},
                       {"AbrBis", "31.12.2025"},
                       {"Gueltig", QJsonObject{{"Von", "heute-400"}, {"Bis", "heute"}}},
                       {"Wohnungen", apartments}};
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

struct Environment : bench::ServiceSetup {
    HolderRegistry registry;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    Environment() : ServiceSetup(readerData())
    {
        if (!error.isEmpty())
            return;
        ServiceContext::setApp(context());
        HolderRegistry::setCurrent(&registry);
        addAppHolders(registry);
        cacheLists();
        engine = std::make_unique<QQmlEngine>();
        prepareUserInterface(*engine);
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 1000);
        window->show();
    }

    ~Environment()
    {
        window.reset();
        engine.reset();
        HolderRegistry::setCurrent(nullptr);
        ServiceContext::setApp({});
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

// Makes the apartment list of the property in the window, waits until its list is
// loaded and the next frame is drawn, and answers the screen; null on failure.
std::unique_ptr<QQuickItem> drawApartments(const QString &nr)
{
    SharedPref().addStringValueToSF(QStringLiteral("lsNr"), nr);
    QQmlComponent component(env->engine.get(),
                            QUrl(QStringLiteral("qrc:/qt/qml/Tessaria/views/wohnungen/ui/WohnungenScreen.qml")));
    std::unique_ptr<QQuickItem> screen(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"property", QVariantMap{{"nr", nr}}}})));
    if (!screen)
        return nullptr;
    screen->setParentItem(env->window->contentItem());
    screen->setSize(env->window->size());
    auto *holder = screen->findChild<ListHolder *>(QStringLiteral("wohnungBloc"));
    if (!holder)
        return nullptr;

    QEventLoop loop;
    std::atomic<bool> syncedLoaded = false;
    bool drawn = false;
    QObject::connect(
        env->window.get(), &QQuickWindow::afterSynchronizing, &loop,
        [holder, &syncedLoaded] {
            if (holder->status() == ListStatus::Loaded)
                syncedLoaded = true;
        },
        Qt::DirectConnection);
    QObject::connect(env->window.get(), &QQuickWindow::frameSwapped, &loop, [&] {
        if (syncedLoaded) {
            drawn = true;
            loop.quit();
        }
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return drawn ? std::move(screen) : nullptr;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, env);
}
