// Take-over into billing, validity period, property GUID, data points and the
// upload, against the reading service on loopback.
#include "api/Repository.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <QJsonArray>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Registers Fault with Qt's meta-type system so QTest::addColumn<Fault> and QFETCH can carry a
// fault as a column of the data-driven rows below.
Q_DECLARE_METATYPE(Fault)

namespace {

// The error toast expected whenever the service answers the take-over with a refusal, whether as a
// plain false or inside a status 500 that still carries a JSON body.
const QString takeOverFailed = QStringLiteral("Ablesewerte konnten nicht übernommen werden");

// Builds the expected shown messages for one kind, where an empty text means no message of that
// kind. Rows can then leave a column blank and add two results, e.g. toast(Success, "") +
// toast(Error, takeOverFailed) gives a list with the single error entry.
QList<Messages::Message> toast(Messages::Kind kind, const QString &text)
{
    if (text.isEmpty())
        return {};
    return {{kind, text}};
}

} // namespace

// Covers the repository calls beyond the session. init gives each test a fresh fixture logged in
// at the first meter, a console capture and a 300 ms transfer timeout, so hanging faults end
// quickly.
class TestRepositoryRemaining : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    // Collects console lines during one test; cleanup drops it before the fixture, so it never
    // outlives the service it records.
    std::unique_ptr<console::Capture> out;
    // Written once in initTestCase and reused by every upload test: its name is what vBoxUpload is
    // handed and its bytes are what the service must have received.
    QTemporaryFile dataFile;

    // Looks up property 100's GUID and its data points, then clears the message history and
    // recorded requests, so upload tests see only what their own call causes. guid.first is used
    // whatever the found flag says, and value(0) gives a default-constructed model if the list is
    // empty.
    DatenpunktModel dataPoint()
    {
        Repository repository(f->context());
        const auto guid = await(repository.lsGUID(QStringLiteral("100")));
        const auto points = await(repository.getDatenpunkt(guid.first));
        Messages::instance().clearHistory();
        f->service().clearRequests();
        return points.value().dp.value(0);
    }

private Q_SLOTS:
    // flush makes the written bytes visible to any reader that opens the file by name, as the
    // upload does.
    void initTestCase()
    {
        QVERIFY(dataFile.open());
        dataFile.write("Zaehler;Wert\nHKV-1;320\n");
        dataFile.flush();
    }
    // Fresh per test function, so recorded requests, faults and settings from one row never reach
    // the next; QVERIFY2 stops at once with the fixture's own error text.
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        f->logInAtFirstMeter();
        out = std::make_unique<console::Capture>();
        // Kept short so the "hang" rows end in a network error quickly instead of stalling the
        // run.
        HttpClient::setTransferTimeout(300ms);
    }
    void cleanup()
    {
        out.reset();
        f.reset();
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    // Rows cover success, no connection, a refused user, status 500 with and without a JSON body,
    // a non-boolean bSuccess and a hanging service. The line column is the expected start of the
    // one console line containing "Exception"; empty means no such line.
    void takeOver_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("user");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("result"); // 1 true, 0 false, -1 no value
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("line");
        const QString ok = QStringLiteral("Ablesewerte erfolgreich übernommen");
        const QString exception = QStringLiteral("Exception getUebernahmeZW! : ");
        QTest::newRow("taken over") << true << "ableser" << Fault() << 1 << ok << ""
                                    << "";
        QTest::newRow("offline") << false << "ableser" << Fault() << -1 << ""
                                 << ""
                                 << "";
        // Logged in as a user the service refuses, so the answer is false with the failure toast,
        // not an absent value.
        QTest::newRow("refused") << true << "mieter" << Fault() << 0 << "" << takeOverFailed << "";
        QTest::newRow("500 with JSON") << true << "ableser" << Fault::withStatus(500) << 0 << "" << takeOverFailed
                                       << "";
        // Same status as the row above, but the body is not JSON: the result turns from false to
        // no value and the toast gives way to a logged FormatException, so the body, not the
        // status, decides the outcome.
        QTest::newRow("500 not JSON") << true << "ableser" << Fault::withStatus(500).andNotJson() << -1 << ""
                                      << "" << exception + "FormatException";
        QTest::newRow("bSuccess no boolean")
            << true << "ableser" << Fault::wrongType(QStringLiteral("bSuccess")) << -1 << ""
            << "" << exception + "TypeError";
        QTest::newRow("hang") << true << "ableser" << Fault::hanging() << -1 << ""
                              << "" << exception + "Network error";
    }
    void takeOver()
    {
        QFETCH(bool, online);
        QFETCH(QString, user);
        QFETCH(Fault, fault);
        QFETCH(int, result);
        QFETCH(QString, success);
        QFETCH(QString, error);
        QFETCH(QString, line);
        f->logIn(user);
        f->probe().setOnline(online);
        // The fault is bound to this one path, so the login and connectivity calls made by the
        // fixture stay unharmed.
        f->service().setFault(fault, QStringLiteral("/Verbrauch/UebernahmeZaehlerwerte"));
        Repository repository(f->context());

        const std::optional<bool> answer = await(repository.uebernahmeZaehlerwerte());

        // Folds the optional into the -1/0/1 scheme of the result column.
        QCOMPARE(answer.has_value() ? int(*answer) : -1, result);
        QCOMPARE(shown(), toast(Messages::Success, success) + toast(Messages::Error, error));
        const auto requests = f->service().requests(QStringLiteral("/Verbrauch/UebernahmeZaehlerwerte"));
        QCOMPARE(requests.size(), online ? 1 : 0);
        if (online) {
            // Keys are compared in order; the body must close with Modus set to 1 as its last key.
            QCOMPARE(requests.first().keys(), QStringList({"Loginname", "SessionId", "LSNr", "Modus"}));
            QVERIFY(requests.first().body.endsWith("\"Modus\":1}"));
        }
        // Stored take-overs on the service are compared only where the row settles them: one after
        // success, none when offline or refused. The fault rows are not checked.
        if (result == 1 || !online || user == u"mieter")
            QCOMPARE(f->service().takeOvers(QStringLiteral("100")), result == 1 ? 1 : 0);
        // Only lines mentioning "Exception" count; when one is expected it must begin with the
        // row's text and carry a stack trace marker.
        const QStringList lines = out->lines().filter(QStringLiteral("Exception"));
        QCOMPARE(lines.size(), line.isEmpty() ? 0 : 1);
        if (!line.isEmpty())
            QVERIFY2(lines.first().startsWith(line) && lines.first().contains(QStringLiteral(" stacktrace: ")),
                     qPrintable(lines.first()));
    }

    // The meter view picks the endpoint; an unknown meter and a status 500 both end without a
    // value and, as the body checks, without toast or console line.
    void validityPeriod_data()
    {
        QTest::addColumn<bool>("zaehlerView");
        QTest::addColumn<QString>("meter");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("path");
        QTest::newRow("apartment meter") << true << "Z-100-1-1" << Fault() << true << "/Verbrauch/GueltigerZeitraum";
        QTest::newRow("property meter") << false << "Z-100-LS" << Fault() << true << "/Verbrauch/GueltigerZeitraumLS";
        QTest::newRow("unknown meter") << true << "Z-X" << Fault() << false << "/Verbrauch/GueltigerZeitraum";
        QTest::newRow("status 500") << true << "Z-100-1-1" << Fault::withStatus(500) << false
                                    << "/Verbrauch/GueltigerZeitraum";
    }
    void validityPeriod()
    {
        QFETCH(bool, zaehlerView);
        QFETCH(QString, meter);
        QFETCH(Fault, fault);
        QFETCH(bool, answered);
        QFETCH(QString, path);
        f->service().setFault(fault, path);
        // With the probe reporting no connection, the single request counted below still reaches
        // the service.
        f->probe().setOnline(false); // no connectivity test is made
        // Per the rows, true selects the apartment endpoint and false the LS endpoint for property
        // meters.
        Repository repository(f->context(), meterScopeOf(zaehlerView));

        const auto period = await(repository.getGueltigerZeitraum(meter));

        QCOMPARE(period.has_value(), answered);
        if (answered) {
            // The service answers the last 30 days: Von is today minus 30 days and Bis is today,
            // both formatted dd.MM.yyyy.
            const QDate today = QDate::currentDate();
            QCOMPARE(period->value(QStringLiteral("Von")).toString(),
                     today.addDays(-30).toString(QStringLiteral("dd.MM.yyyy")));
            QCOMPARE(period->value(QStringLiteral("Bis")).toString(), today.toString(QStringLiteral("dd.MM.yyyy")));
        }
        const auto requests = f->service().requests(path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().keys(), QStringList({"Loginname", "SessionId", "LSNr", "IdentZaehler"}));
        // Even the status 500 row stays silent: nothing shown and nothing printed.
        QVERIFY(shown().isEmpty());
        QVERIFY(out->lines().isEmpty());
    }

    void aValidityPeriodWithoutServiceIsNothing()
    {
        // Points the repository at loopback port 1, where the connection is refused, so the call
        // fails in transport. Unlike a 500 answer this logs exactly one line.
        qputenv("TESSARIA_BASE_URL", "http://127.0.0.1:1");
        Repository repository(f->context());
        QVERIFY(!await(repository.getGueltigerZeitraum(QStringLiteral("Z-100-1-1"))));
        QCOMPARE(out->lines().size(), 1);
        QVERIFY(out->lines().first().startsWith(QStringLiteral("Exception getGueltigerZeitraum!!! : Network error")));
    }

    // A stored period only serves a later call in the same meter view: fetched with the default
    // view and asked under the property view, nothing comes back.
    void theLastValidityPeriodServesWithoutAConnection_data()
    {
        QTest::addColumn<bool>("fetchedBefore");
        QTest::addColumn<bool>("zaehlerViewLater");
        QTest::addColumn<bool>("answered");
        QTest::newRow("fetched before") << true << true << true;
        QTest::newRow("never fetched") << false << true << false;
        QTest::newRow("fetched for the other meter view") << true << false << false;
    }
    void theLastValidityPeriodServesWithoutAConnection()
    {
        QFETCH(bool, fetchedBefore);
        QFETCH(bool, zaehlerViewLater);
        QFETCH(bool, answered);
        const QString meter = QStringLiteral("Z-100-1-1");
        // Fills the stored period through a reachable service, using the default meter view.
        if (fetchedBefore) {
            Repository online(f->context());
            QVERIFY(await(online.getGueltigerZeitraum(meter)));
        }
        // From here on the service is out of reach, so any answer must come from what was stored.
        qputenv("TESSARIA_BASE_URL", "http://127.0.0.1:1"); // no service within reach
        Repository offline(f->context(), meterScopeOf(zaehlerViewLater));

        const auto period = await(offline.getGueltigerZeitraum(meter));

        QCOMPARE(period.has_value(), answered);
        if (answered) {
            QCOMPARE(period->value(QStringLiteral("Von")).toString(), daysAgo(30));
            QCOMPARE(period->value(QStringLiteral("Bis")).toString(), daysAgo(0));
        }
    }

    // The text column is the first half of the pair: the GUID when found, "offline" both without
    // connection and for a non-JSON body, the service's own message for a property without a data
    // point, and empty when sValue is null.
    void propertyGuid_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("lsNr");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("line");
        QTest::newRow("found") << true << "100" << Fault() << "guid-100" << true << "";
        QTest::newRow("offline") << false << "100" << Fault() << "offline" << false << "";
        QTest::newRow("no data point") << true << "300" << Fault()
                                       << "Für die Liegenschaft 300 ist kein Datenpunkt eingerichtet." << false << "";
        QTest::newRow("success without a GUID")
            << true << "100" << Fault::wrongType(QStringLiteral("sValue"), QJsonValue::Null) << "" << false << "";
        QTest::newRow("not JSON") << true << "100" << Fault::notJsonBody() << "offline" << false
                                  << "Exception getLSGUID! : FormatException";
    }
    void propertyGuid()
    {
        QFETCH(bool, online);
        QFETCH(QString, lsNr);
        QFETCH(Fault, fault);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QString, line);
        f->probe().setOnline(online);
        f->service().setFault(fault, QStringLiteral("/LS/GUID"));
        Repository repository(f->context());

        // lsGUID answers a pair of text and found flag; the flag, not the text, tells a GUID apart
        // from a message.
        const auto [guid, ok] = await(repository.lsGUID(lsNr));

        QCOMPARE(guid, text);
        QCOMPARE(ok, found);
        // Without connection no request exists, so the key order is checked only on online rows.
        if (online)
            QCOMPARE(f->service().requests(QStringLiteral("/LS/GUID")).first().keys(),
                     QStringList({"Loginname", "SessionId", "LSNr"}));
        // No row shows a toast; only the non-JSON body is logged.
        QVERIFY(shown().isEmpty());
        const QStringList lines = out->lines().filter(QStringLiteral("Exception"));
        QCOMPARE(lines.size(), line.isEmpty() ? 0 : 1);
        if (!line.isEmpty())
            QVERIFY(lines.first().startsWith(line));
    }

    // The request body holds only the ID key, and the first point's FTP user must match the upload
    // user the service is set up with.
    void dataPointsAreAskedForByTheGuidAlone()
    {
        Repository repository(f->context());
        const auto points = await(repository.getDatenpunkt(QStringLiteral("guid-100")));

        QVERIFY(points);
        QCOMPARE(points->dp.size(), 1);
        QCOMPARE(points->dp.first().adapter, QStringLiteral("Testadapter"));
        QCOMPARE(points->dp.first().ftpUser, f->service().data().upload.user);
        QCOMPARE(f->service().requests(QStringLiteral("/box/datenpunkt")).first().body,
                 QByteArray("{\"ID\":\"guid-100\"}"));
    }

    // count -1 means no value; logged means the console carries a stack trace. An empty list still
    // gives a value with zero points, while an unknown GUID gives none and logs nothing.
    void dataPointsOtherwise_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("guid");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("count"); // -1: no value
        QTest::addColumn<bool>("logged");
        QTest::newRow("empty list") << true << "guid-100"
                                    << Fault::wrongType(QStringLiteral("Datenpunkte"), QJsonArray()) << 0 << false;
        QTest::newRow("offline") << false << "guid-100" << Fault() << -1 << false;
        QTest::newRow("unknown GUID") << true << "guid-x" << Fault() << -1 << false;
        QTest::newRow("not JSON") << true << "guid-100" << Fault::notJsonBody() << -1 << true;
        QTest::newRow("password of another type")
            << true << "guid-100" << Fault::wrongType(QStringLiteral("Datenpunkte.0.FTPPass"), 4711) << -1 << true;
    }
    void dataPointsOtherwise()
    {
        QFETCH(bool, online);
        QFETCH(QString, guid);
        QFETCH(Fault, fault);
        QFETCH(int, count);
        QFETCH(bool, logged);
        f->probe().setOnline(online);
        f->service().setFault(fault, QStringLiteral("/box/datenpunkt"));
        Repository repository(f->context());

        const auto points = await(repository.getDatenpunkt(guid));

        QCOMPARE(points ? int(points->dp.size()) : -1, count);
        QVERIFY(shown().isEmpty());
        QCOMPARE(out->text().contains(QStringLiteral(" stacktrace: ")), logged);
        // The wrong-typed password 4711 must not appear anywhere in the console, even though that
        // row logs an error.
        QVERIFY(!out->text().contains(QStringLiteral("4711")));
    }

    // The file goes out as an octet stream in one request; each path segment after /vBox/Upload is
    // percent-encoded, so a slash inside a value becomes %2F and adds no path level. A success
    // toast follows.
    void theUploadStreamsTheFileToTheDataPoint()
    {
        const DatenpunktModel point = dataPoint();
        Repository repository(f->context());

        QCOMPARE(await(repository.vBoxUpload(point, dataFile.fileName())), std::optional<bool>(true));

        const auto requests = f->service().requests(QStringLiteral("/vBox/Upload"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().contentType, QByteArray("application/octet-stream"));
        QCOMPARE(requests.first().path, QStringLiteral("/vBox/Upload/upload-test/p%2Fss%20w%2Brd%25"));
        QCOMPARE(f->service().uploads().size(), 1);
        QCOMPARE(f->service().uploads().first().bytes, QByteArray("Zaehler;Wert\nHKV-1;320\n"));
        QCOMPARE(shown(), toast(Messages::Success, QStringLiteral("Upload erfolgreich")));
    }

    // Rows: no connection gives no value and nothing sent; a wrong password gives false with an
    // error toast; a missing file, a hang and a non-JSON answer give no value and a logged stack
    // trace.
    void theUploadOtherwise_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("wrongAccount");
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("result"); // 1 true, 0 false, -1 no value
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("logged");
        QTest::newRow("offline") << false << false << false << Fault() << -1 << "" << false;
        QTest::newRow("refused") << true << true << false << Fault() << 0
                                 << "Upload Fehlgeschlagen: Upload-Zugang ungültig." << false;
        QTest::newRow("missing file") << true << false << true << Fault() << -1 << "" << true;
        QTest::newRow("hang") << true << false << false << Fault::hanging() << -1 << "" << true;
        QTest::newRow("not JSON") << true << false << false << Fault::notJsonBody() << -1 << "" << true;
    }
    void theUploadOtherwise()
    {
        QFETCH(bool, online);
        QFETCH(bool, wrongAccount);
        QFETCH(bool, missingFile);
        QFETCH(Fault, fault);
        QFETCH(int, result);
        QFETCH(QString, error);
        QFETCH(bool, logged);
        DatenpunktModel point = dataPoint();
        // Changing only the password makes the service refuse the account.
        if (wrongAccount)
            point.ftpPass = QStringLiteral("falsch");
        f->probe().setOnline(online);
        f->service().setFault(fault, QStringLiteral("/vBox/Upload"));
        Repository repository(f->context());

        const auto answer =
            await(repository.vBoxUpload(point, missingFile ? QStringLiteral("/nicht/da.csv") : dataFile.fileName()));

        QCOMPARE(answer.has_value() ? int(*answer) : -1, result);
        QCOMPARE(shown(), toast(Messages::Error, error));
        QCOMPARE(out->text().contains(QStringLiteral(" stacktrace: ")), logged);
        // A missing file fails before any request is made, and without connection nothing is sent
        // either.
        if (missingFile || !online)
            QVERIFY(f->service().requests(QStringLiteral("/vBox/Upload")).isEmpty());
        // No stored upload may exist for these rows; the hang and non-JSON rows are not checked
        // here.
        if (missingFile || !online || wrongAccount)
            QCOMPARE(f->service().uploads().size(), 0);
    }
};

// Runs the slots under a QCoreApplication; the moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRepositoryRemaining)
#include "tst_RepositoryRemaining.moc"
