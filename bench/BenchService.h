#pragma once

// The reading service on loopback with one reader, and the client's settings and
// store in a temporary folder: where the service and list benchmarks start from.
#include "ReadingService.h"
#include "api/QueueSender.h"
#include "api/ServiceContext.h"
#include "platform/FakeConnectivityProbe.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"
#include "utilities/SharedPref.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

inline const QString login = QStringLiteral("bench");
inline const QString apartment = QStringLiteral("W-1");

// A heat cost allocator in the living room with one reading of `value` on `date`.
inline QJsonObject meterData(const QString &ident, int nr, const QString &date, double value)
{
    return {{"Ident", ident},
            {"Nr", nr},
            {"ZNr", "HKV-" + ident},
            {"Typ", "Heizkostenverteiler"},
            {"IdentTyp", "HKV"},
            {"Raum", "Wohnzimmer"},
            {"Zaehlerwerte", QJsonArray{QJsonObject{{"Datum", date}, {"Wert", value}}}}};
}

// Property number `nr`, valid over the last year, with its apartments.
inline QJsonObject propertyData(const QString &nr, const QJsonArray &apartments)
{
    return {{"Nr", nr},
            {"Ident", "LS-" + nr},
            {"Strasse", "Messweg " + nr},
            {"PLZ", "12345"},
            {"Ort", "Teststadt"},
            {"AbrVon", "01.01.2025"},
            {"AbrBis", "31.12.2025"},
            {"Gueltig", QJsonObject{{"Von", "heute-400"}, {"Bis", "heute"}}},
            {"Wohnungen", apartments}};
}

// The reader's `propertyCount` properties, numbered from 1; the first property's
// apartment `apartment` holds `meters`.
inline QJsonObject readerData(int propertyCount, const QJsonArray &meters)
{
    QJsonArray properties;
    QJsonArray numbers;
    for (int i = 1; i <= propertyCount; ++i) {
        const QString nr = QString::number(i);
        const QJsonObject onlyApartment{{"Ident", "W-" + nr}, {"Nr", 1}, {"Zaehler", i == 1 ? meters : QJsonArray()}};
        properties.append(propertyData(nr, QJsonArray{onlyApartment}));
        numbers.append(nr);
    }
    const QJsonObject account{{"Name", "Bench"}, {"KannAblesen", true}, {"IstAbleser", true}};
    return {{"MinVersion", 1},
            {"Upload", QJsonObject{{"Host", "127.0.0.1"}, {"Port", 22}, {"Benutzer", "u"}, {"Passwort", "p"}}},
            {"Benutzer",
             QJsonArray{QJsonObject{
                 {"Login", login}, {"Passwort", "benchpass"}, {"Liegenschaften", numbers}, {"Konto", account}}}},
            {"Liegenschaften", properties}};
}

// Where the service answers: on the client's own event loop, or on a thread of its own,
// as an independent server does (the client's work then goes on while it answers).
enum class ServicePlace { ClientThread, OwnThread };

// A logged-in reader with the first property and its apartment chosen; `error`
// says what could not be set up.
struct ServiceSetup {
    QTemporaryDir folder;
    ReadingService service;
    QThread serviceThread;
    QNetworkAccessManager network;
    FakeConnectivityProbe probe;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<QueueSender> sender; // the offline queue's one sender, as the app has it
    QString sessionId;
    QString error;

    explicit ServiceSetup(const QJsonObject &data, ServicePlace place = ServicePlace::ClientThread)
    {
        const QString dataPath = folder.filePath(QStringLiteral("data.json"));
        QFile file(dataPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(data).toJson()) < 0) {
            error = QStringLiteral("cannot write the data file");
            return;
        }
        file.close();
        if (!service.loadData(dataPath, &error))
            return;
        service.setKeepsRequests(false);
        sessionId = service.openSession(login);
        if (place == ServicePlace::OwnThread) {
            service.moveToThread(&serviceThread);
            serviceThread.start();
        }
        quint16 port = 0;
        QMetaObject::invokeMethod(
            &service, [this, &port] { port = service.listen(); },
            place == ServicePlace::OwnThread ? Qt::BlockingQueuedConnection : Qt::DirectConnection);
        if (port == 0) {
            error = QStringLiteral("the service cannot listen");
            return;
        }
        qputenv("TESSARIA_BASE_URL", service.baseUrl().toString().toUtf8());
        if (const auto problem = SharedPref::init(folder.filePath(QStringLiteral("settings.ini")))) {
            error = *problem;
            return;
        }
        store = LocalStore::open(folder.filePath(QStringLiteral("store.sqlite")));
        registerRecordLayouts(*store);
        sender = std::make_unique<QueueSender>(context());
        const SharedPref prefs;
        prefs.addStringValueToSF(QStringLiteral("sessionId"), sessionId);
        prefs.addStringValueToSF(QStringLiteral("loginname"), login);
        prefs.addStringValueToSF(QStringLiteral("lsNr"), QStringLiteral("1"));
        prefs.addStringValueToSF(QStringLiteral("wohnungIdent"), apartment);
    }
    ServiceSetup(const ServiceSetup &) = delete;
    ServiceSetup &operator=(const ServiceSetup &) = delete;

    ~ServiceSetup()
    {
        sender.reset();
        store.reset();
        SharedPref::close();
        if (serviceThread.isRunning()) {
            // Ends where it was made, with its sockets.
            QMetaObject::invokeMethod(
                &service, [this, home = QThread::currentThread()] { service.moveToThread(home); },
                Qt::BlockingQueuedConnection);
            serviceThread.quit();
            serviceThread.wait();
        }
    }

    ServiceContext context() { return ServiceContext{&network, &probe, store.get(), nullptr, sender.get()}; }

    // False, and the benchmark reported as failed, when the set-up went wrong.
    bool ready(benchmark::State &state) const
    {
        if (error.isEmpty())
            return true;
        state.SkipWithError(qPrintable(error));
        return false;
    }
};

// Runs the benchmarks the command line names, with one `Environment` for the whole
// run that the benchmarks reach through `env`.
template <typename Environment> int runBenchmarks(int &argc, char **argv, Environment *&env)
{
    Environment environment;
    env = &environment;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    env = nullptr;
    return 0;
}

} // namespace bench
