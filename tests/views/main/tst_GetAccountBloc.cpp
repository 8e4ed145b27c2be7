/*
 * Drives GetAccountBloc directly against the test service through ServiceClientFixture, without
 * QML. A Recorder subscribes before fetchAccData, so it sees every state from Loading on and keeps
 * each error's message. The cases cover an online load for both roles, an offline load served from
 * an account stored by an earlier online load, offline without a stored account, a default
 * ServiceContext, and checkConnection ending a session the service expired. The role flags are
 * checked on the bloc and in SharedPref.
 */
#include "support/ServiceClientFixture.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/main/bloc/GetAccountBloc.h"

#include <QTest>

using Status = GetAccountBloc::Status;

namespace {

// Every state the holder emits, by kind, with the message of an error.
struct Recorder {
    explicit Recorder(GetAccountBloc &bloc)
    {
        bloc.listen([this](const GetAccountState &state) {
            // Converts by variant index, so Status's enumerators must stay in the order of
            // GetAccountState's alternatives.
            statuses.append(Status(state.index()));
            if (const auto *error = std::get_if<GetAccountError>(&state))
                errors.append(error->message);
        });
    }
    QList<Status> statuses;
    QStringList errors;
};

} // namespace

class TestGetAccountBloc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsTheAccountAndKeepsTheRoles_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("istMieter");
        QTest::addColumn<QString>("vorname");
        QTest::newRow("reader, online") << "ableser" << true << false << "Arno";
        QTest::newRow("tenant, online") << "mieter" << true << true << "Mia";
        QTest::newRow("tenant, offline from the stored account") << "mieter" << false << true << "Mia";
    }

    void loadsTheAccountAndKeepsTheRoles()
    {
        QFETCH(QString, login);
        QFETCH(bool, online);
        QFETCH(bool, istMieter);
        QFETCH(QString, vorname);
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn(login);
        if (!online) {
            // An earlier online start stored the account.
            GetAccountBloc earlier(fixture.context(), nullptr);
            earlier.fetchAccData();
            QTRY_COMPARE(earlier.status(), Status::Loaded);
            fixture.probe().setOnline(false);
            // Removes the flag, so the check after the offline load proves that load wrote it
            // again.
            SharedPref().removeValueSF("isMieter");
        }

        GetAccountBloc bloc(fixture.context(), nullptr);
        Recorder recorder(bloc);
        // Nothing is emitted before fetchAccData; the bloc starts in Init.
        QCOMPARE(bloc.status(), Status::Init);
        bloc.fetchAccData();
        // Exactly two states, so a repeated Loading or a second Loaded fails the case.
        QTRY_COMPARE(recorder.statuses, (QList<Status>{Status::Loading, Status::Loaded}));
        QCOMPARE(bloc.istMieter(), istMieter);
        // In every row kannAblesen is the inverse of istMieter.
        QCOMPARE(bloc.kannAblesen(), !istMieter);
        QCOMPARE(bloc.vorname(), vorname);
        QCOMPARE(SharedPref().getBoolValueSF("isMieter"), std::optional(istMieter));
        QCOMPARE(SharedPref().getBoolValueSF("isAbleser"), std::optional(!istMieter));
    }

    void offlineWithoutAStoredAccountIsAnError()
    {
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        fixture.probe().setOnline(false);

        GetAccountBloc bloc(fixture.context(), nullptr);
        Recorder recorder(bloc);
        bloc.fetchAccData();
        QTRY_COMPARE(recorder.statuses, (QList<Status>{Status::Loading, Status::Error}));
        QCOMPARE(recorder.errors.size(), 1);
        QVERIFY(!recorder.errors.first().isEmpty());
        // A failed load stores no role.
        QVERIFY(!SharedPref().getBoolValueSF("isAbleser").has_value());
    }

    // A start before the service client was set up fails like a load, without a crash.
    void withoutServiceAccessItIsAnError()
    {
        // A default-constructed context has no service access, yet the result is still Loading
        // then Error.
        GetAccountBloc bloc(ServiceContext{}, nullptr);
        Recorder recorder(bloc);
        bloc.fetchAccData();
        QTRY_COMPARE(recorder.statuses, (QList<Status>{Status::Loading, Status::Error}));
    }

    // The start screen's check after a failed load logs out when the service forgot the session.
    void theConnectionCheckEndsAnExpiredSession()
    {
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        const QString sessionId = fixture.logIn("ableser");
        fixture.service().expireSession(sessionId);
        std::optional<bool> sessionValid;
        // Listens before checkConnection, so the announcement of the end is not missed.
        fixture.authBloc().isSessionValid.listen([&](bool valid) { sessionValid = valid; });

        GetAccountBloc bloc(fixture.context(), nullptr);
        bloc.checkConnection();
        QTRY_COMPARE(sessionValid, std::optional(false));
        QVERIFY(Messages::instance().history().contains(
            Messages::Message{Messages::Info, "Sitzung ist abgelaufen. Sie wurden abgemeldet."}));
        // The session's token is removed from the settings.
        QVERIFY(!SharedPref().getStringValueSF("token").has_value());
    }
};

QTEST_MAIN(TestGetAccountBloc)
#include "tst_GetAccountBloc.moc"
