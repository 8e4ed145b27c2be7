#include "records/ZaehlerWertResponse.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

// A child process saves readings offline in a loop, each as one transaction of a
// queue entry and the meter's cached history, and prints the number of every
// save that returned. It is killed with SIGKILL; everything it printed must be
// readable afterwards, and queue and cache must agree. A commit with the lighter sync
// survives a killed app as a durable one does; so does one that writes many pages.

namespace {

const char *const childOption = "--save-until-killed";
const QString queue = u"savePosts"_s;
const QString cache = u"testBox16"_s;
const QString historyKey = u"zaehlerWert_Z-9"_s;

QVariantMap entry(qint64 number)
{
    return QVariantMap{{u"IdentZaehler"_s, u"Z-9"_s},
                       {u"Zaehlerwert"_s, QVariantMap{{u"Datum"_s, QString::number(number)}, {u"Wert"_s, number}}}};
}

// Every seventh history is long: its commit writes about a hundred pages.
ZaehlerWertResponse history(qint64 newest, bool manyPages)
{
    QList<ZaehlerWertModel> readings{{QString::number(newest), double(newest)}};
    for (int i = 0; manyPages && newest % 7 == 0 && i < 8000; ++i)
        readings.append({QString::number(i), double(i)});
    return ZaehlerWertResponse(readings, QString::number(newest));
}

int saveUntilKilled(const QString &path, bool light, bool manyPages)
{
    auto store = LocalStore::open(path);
    registerRecordLayouts(*store);
    StoreCollection &entries = store->collection(queue);
    StoreCollection &cached = store->collection(cache);
    for (;;) {
        qint64 number = 0;
        const auto save = [&] {
            number = entries.add(entry(entries.count()));
            cached.put(historyKey, history(number, manyPages));
        };
        if (light)
            store->lightTransaction(save);
        else
            store->transaction(save);
        std::printf("%lld\n", static_cast<long long>(number));
        std::fflush(stdout);
    }
}

} // namespace

class StoreCrashTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void reportedSavesSurviveSigkill_data();
    void reportedSavesSurviveSigkill();
};

void StoreCrashTest::reportedSavesSurviveSigkill_data()
{
    QTest::addColumn<QString>("sync");
    QTest::addColumn<QString>("histories");
    QTest::newRow("durable commits") << "durable"
                                     << "short";
    QTest::newRow("light commits") << "light"
                                   << "short";
    QTest::newRow("light commits, some of many pages") << "light"
                                                       << "long";
}

void StoreCrashTest::reportedSavesSurviveSigkill()
{
    QFETCH(QString, sync);
    QFETCH(QString, histories);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"store.db"_s);

    qint64 reported = -1;
    for (const int linesBeforeKill : {1, 40, 150, 7, 300}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childOption), path, sync, histories});
        QVERIFY(child.waitForStarted());
        int lines = 0;
        while (lines < linesBeforeKill) {
            QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            child.waitForReadyRead(1000);
            while (child.canReadLine()) {
                reported = child.readLine().trimmed().toLongLong();
                ++lines;
            }
        }
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        while (child.canReadLine())
            reported = child.readLine().trimmed().toLongLong();

        auto store = LocalStore::open(path);
        registerRecordLayouts(*store);
        const QList<QVariantMap> saved = store->collection(queue).values<QVariantMap>();
        QVERIFY2(saved.size() > reported, qPrintable(u"%1 saves kept, %2 reported"_s.arg(saved.size()).arg(reported)));
        for (qint64 number = 0; number < saved.size(); ++number)
            QCOMPARE(saved.at(number), entry(number));
        // The queue entry and the cached history were saved together or not at all.
        QCOMPARE(store->collection(cache).get<ZaehlerWertResponse>(historyKey),
                 history(saved.size() - 1, histories == u"long"));
    }
}

int main(int argc, char *argv[])
{
    if (argc == 5 && std::strcmp(argv[1], childOption) == 0)
        return saveUntilKilled(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "light") == 0,
                               std::strcmp(argv[4], "long") == 0);
    QCoreApplication app(argc, argv);
    StoreCrashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StoreCrash.moc"
