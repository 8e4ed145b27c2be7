#pragma once

#include "TestReadingService.h"
#include "api/QueueSender.h"
#include "api/ServiceContext.h"
#include "platform/FakeConnectivityProbe.h"
#include "session/AuthBloc.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>

// Everything a Repository needs, for real: the reading service on loopback, a
// settings file and a local store file in a fresh folder, one network manager,
// a connectivity probe switched by hand and the session state.
//
// Every console line and user message of the whole test run is also collected,
// so that a suite can check at its end that no secret ever reached either.
class ServiceClientFixture
{
public:
    ServiceClientFixture();
    ~ServiceClientFixture();
    ServiceClientFixture(const ServiceClientFixture &) = delete;
    ServiceClientFixture &operator=(const ServiceClientFixture &) = delete;

    // Empty when the fixture is ready; otherwise why not.
    QString error() const { return m_error; }

    ServiceContext context();
    ReadingService &service() { return m_service.service(); }
    TestReadingService &testService() { return m_service; }
    FakeConnectivityProbe &probe() { return m_probe; }
    LocalStore &store() { return *m_store; }
    AuthBloc &authBloc() { return *m_authBloc; }
    // The offline queue's one sender, as the app has it.
    QueueSender &sender() { return *m_sender; }
    QNetworkAccessManager &network() { return m_network; }
    QString storePath() const;

    // Opens a session at the service as the user and stores it as the app does.
    QString logIn(const QString &userLogin = QStringLiteral("ableser"));
    // The chosen property, apartment and meter, as the lists store them.
    void choose(const QString &lsNr, const QString &wohnungIdent = {}, const QString &zaehlerIdent = {});
    // The reader's usual start: logged in as "ableser" at the first meter of the first
    // apartment of property 100 (Z-100-1-1). Answers the session id.
    QString logInAtFirstMeter();
    void setSetting(const QString &key, const QString &value);
    std::optional<QString> setting(const QString &key) const;

    // The value the service holds for the meter's reading of that date.
    std::optional<double> serviceReading(const QString &meter, const QString &date);

    // Closes and reopens the store file, as a restart of the app does (with a new sender).
    void reopenStore();

    // A secret that must never reach the console or a message.
    static void addSecret(const QString &secret);
    // Fails the running test when any secret appears in anything printed or shown so far.
    static void verifyNoSecretsLeaked();

private:
    TestReadingService m_service;
    QTemporaryDir m_folder;
    FakeConnectivityProbe m_probe;
    QNetworkAccessManager m_network;
    std::unique_ptr<LocalStore> m_store;
    std::unique_ptr<AuthBloc> m_authBloc;
    std::unique_ptr<QueueSender> m_sender;
    QString m_error;
};

// Every user message shown since the fixture was made.
inline QList<Messages::Message> shown()
{
    return Messages::instance().history();
}

// The date that many days before today, "dd.MM.yyyy".
inline QString daysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(QStringLiteral("dd.MM.yyyy"));
}

namespace awaitdetail {
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
};

template <typename T> QCoro::Task<> settle(QCoro::Task<T> task, Outcome<T> *outcome)
{
    try {
        outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    outcome->loop.quit();
}

inline QCoro::Task<> settleVoid(QCoro::Task<> task, Outcome<bool> *outcome)
{
    try {
        co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    outcome->loop.quit();
}
} // namespace awaitdetail

// Runs the task to its end on a local event loop and hands on its result or
// its exception (QCoro::waitFor never returns when the task throws).
template <typename T> T await(QCoro::Task<T> task)
{
    awaitdetail::Outcome<T> outcome;
    awaitdetail::settle(std::move(task), &outcome);
    if (!outcome.done)
        outcome.loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

inline void await(QCoro::Task<> task)
{
    awaitdetail::Outcome<bool> outcome;
    awaitdetail::settleVoid(std::move(task), &outcome);
    if (!outcome.done)
        outcome.loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
}
