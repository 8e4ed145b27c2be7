// Which replies are answers: a reply with a JSON body is read whatever its status
// (a refusal with a 4xx or 5xx status is a refusal, shown and not queued); a body
// that is not JSON stays a failure. Against the reading service on loopback.
#include "api/OfflineQueue.h"
#include "api/Repository.h"
#include "store/LocalStore.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"

#include <QTemporaryFile>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Registers Fault with Qt's meta-type system, so a Fault can travel in a QVariant.
Q_DECLARE_METATYPE(Fault)

namespace {

// The refusal text the fake service sends. The same string must come back in the error toast and,
// for changes, as the queued entry's reason.
const QString refusal = QStringLiteral("Der Wert liegt außerhalb des zulässigen Bereichs.");
// The info toast for a change parked in the offline queue. shown() is compared text for text, so
// this must match exactly.
const QString queuedToast = QStringLiteral("Übermittlung wurde offline gespeichert und wird "
                                           "automatisch durchgeführt sobald Ihre Verbindung stabil ist");

// Renders a result as "none" when the optional is empty, as "true" or "false" for a bool, and as
// "value" for any other type that is present. For example, a list call that gets nothing gives
// "none", and a received list gives "value".
template <typename T> QString outcome(const std::optional<T> &value)
{
    if (!value)
        return QStringLiteral("none");
    if constexpr (std::is_same_v<T, bool>)
        return *value ? QStringLiteral("true") : QStringLiteral("false");
    else
        return QStringLiteral("value");
}

} // namespace

class TestAnswersByStatus : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    // Created after login in init, so its text holds only what the test itself printed. It is
    // reset before the fixture in cleanup.
    std::unique_ptr<console::Capture> out;
    QTemporaryFile dataFile;

    // Runs the call with the fault on its endpoint; answers its result as a text.
    QString call(const QString &name, const Fault &fault)
    {
        Repository repository(f->context());
        // The upload needs a data point. It first fetches the GUID for property "100" and that
        // property's first data point while no fault is set. The history is then cleared, so only
        // the upload's own toasts are checked.
        if (name == u"upload") {
            const auto guid = await(repository.lsGUID(QStringLiteral("100")));
            const DatenpunktModel point = await(repository.getDatenpunkt(guid.first)).value().dp.value(0);
            Messages::instance().clearHistory();
            f->service().setFault(fault, QStringLiteral("/vBox/Upload"));
            return outcome(await(repository.vBoxUpload(point, dataFile.fileName())));
        }
        // Save and delete post to the same endpoint, so a fault there hits either one.
        const QHash<QString, QString> paths{
            {QStringLiteral("save"), QStringLiteral("/Verbrauch/SpeichernZaehlerwert")},
            {QStringLiteral("delete"), QStringLiteral("/Verbrauch/SpeichernZaehlerwert")},
            {QStringLiteral("list"), QStringLiteral("/LS/Liste")},
            {QStringLiteral("takeOver"), QStringLiteral("/Verbrauch/UebernahmeZaehlerwerte")}};
        f->service().setFault(fault, paths.value(name));
        if (name == u"save")
            return outcome(std::optional<bool>(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 7.5))));
        if (name == u"delete")
            return outcome(std::optional<bool>(await(repository.deleteZW(QStringLiteral("Z-100-1-1"), daysAgo(1)))));
        if (name == u"list")
            return outcome(await(repository.getLSListe(QStringLiteral(""), true)));
        // Any other name falls through to the take-over call.
        return outcome(await(repository.uebernahmeZaehlerwerte()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dataFile.open());
        dataFile.write("Zaehler;Wert\nHKV-1;320\n");
        dataFile.flush();
    }
    void init()
    {
        // A fresh fixture for each row, so the queue, the store and the messages start empty every
        // time.
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        f->logInAtFirstMeter();
        out = std::make_unique<console::Capture>();
        HttpClient::setTransferTimeout(2s);
    }
    void cleanup()
    {
        out.reset();
        f.reset();
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    // Five calls times five statuses, except that save and delete skip 500, because a 5xx leaves a
    // change waiting, which aServerFailureLeavesTheChangeWaiting covers. That gives 4 + 4 + 5 + 5
    // + 5 = 23 rows, such as "save 422" and "upload 500" but no "save 500".
    void aRefusalWithAnErrorStatusIsARefusal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("toast");
        const QList<std::tuple<QString, QString, QString>> calls{
            {QStringLiteral("save"), QStringLiteral("false"), refusal},
            {QStringLiteral("delete"), QStringLiteral("false"), refusal},
            {QStringLiteral("list"), QStringLiteral("none"), refusal},
            {QStringLiteral("takeOver"), QStringLiteral("false"),
             QStringLiteral("Ablesewerte konnten nicht übernommen werden")},
            {QStringLiteral("upload"), QStringLiteral("false"), QStringLiteral("Upload Fehlgeschlagen: ") + refusal}};
        for (const auto &[name, result, toast] : calls) {
            const bool change = name == u"save" || name == u"delete";
            for (const int status : {400, 403, 418, 422, 500}) {
                if (!change || status < 500)
                    QTest::addRow("%s %d", qPrintable(name), status) << name << status << result << toast;
            }
        }
    }
    void aRefusalWithAnErrorStatusIsARefusal()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, result);
        QFETCH(QString, toast);

        QCOMPARE(call(name, Fault::refused(status, refusal)), result);

        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Error, toast}}));
        // A refused change stays queued with the reason, for the reader to correct or discard.
        const QList<QueueEntry> queued = OfflineQueue(f->store()).entries();
        if (name == u"save" || name == u"delete") {
            QCOMPARE(queued.size(), 1);
            QCOMPARE(queued.first().refusal->message, refusal);
        } else {
            QVERIFY(queued.isEmpty());
        }
        // Not even the upload row may leave a stored upload on the service.
        QVERIFY(f->service().uploads().isEmpty());
    }

    void aServerFailureLeavesTheChangeWaiting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        for (const int status : {500, 502, 503}) {
            QTest::addRow("save %d", status) << "save" << status;
            QTest::addRow("delete %d", status) << "delete" << status;
        }
    }
    void aServerFailureLeavesTheChangeWaiting()
    {
        QFETCH(QString, name);
        QFETCH(int, status);

        const QString maintenance = QStringLiteral("Wartungsarbeiten, bitte später erneut versuchen");
        // The call reports success because the change went into the queue, not because the service
        // took it.
        QCOMPARE(call(name, Fault::refused(status, maintenance)), QStringLiteral("true"));

        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Info, queuedToast}}));
        const QList<QueueEntry> queued = OfflineQueue(f->store()).entries();
        QCOMPARE(queued.size(), 1);
        // A 5xx reply is not a refusal, so the entry carries no reason and stays sendable.
        QVERIFY(!queued.first().refusal);
        QVERIFY(out->text().contains(maintenance));

        // The next run, with the service back, sends it.
        f->service().clearFaults();
        // A new repository with the faults cleared: the send run must send exactly the one queued
        // change and empty the queue.
        Repository repository(f->context());
        QCOMPARE(await(repository.checkForConnectionAndTrySubmit({})).sent, 1);
        QVERIFY(OfflineQueue(f->store()).entries().isEmpty());
    }

    void aBodyThatIsNotJsonStaysAFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("queued");
        // Save and delete queue their change and report true. The list, take-over and upload calls
        // complete with nothing, queue nothing and show no toast.
        for (const int status : {500, 502}) {
            QTest::addRow("save %d", status) << "save" << status << "true" << 1;
            QTest::addRow("delete %d", status) << "delete" << status << "true" << 1;
            QTest::addRow("list %d", status) << "list" << status << "none" << 0;
            QTest::addRow("takeOver %d", status) << "takeOver" << status << "none" << 0;
            QTest::addRow("upload %d", status) << "upload" << status << "none" << 0;
        }
    }
    void aBodyThatIsNotJsonStaysAFailure()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, result);
        QFETCH(int, queued);

        QCOMPARE(call(name, Fault::withStatus(status).andNotJson()), result);

        // A change without an answer waits in the queue and says so; the other calls stay silent.
        const QList<Messages::Message> expected =
            queued ? QList<Messages::Message>{{Messages::Info, queuedToast}} : QList<Messages::Message>{};
        QCOMPARE(shown(), expected);
        QCOMPARE(f->store().collection(globals::offlineQueueCollection).count(), queued);
    }
};

QTEST_GUILESS_MAIN(TestAnswersByStatus)
#include "tst_AnswersByStatus.moc"
