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
// readable afterwards, and queue and cache must agree.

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

ZaehlerWertResponse history(qint64 newest)
{
    return ZaehlerWertResponse(QList<ZaehlerWertModel>{{QString::number(newest), double(newest)}},
                               QString::number(newest));
}

int saveUntilKilled(const QString &path)
{
    auto store = LocalStore::open(path);
    registerRecordLayouts(*store);
    StoreCollection &entries = store->collection(queue);
    StoreCollection &cached = store->collection(cache);
    for (;;) {
        qint64 number = 0;
        store->transaction([&] {
            number = entries.add(entry(entries.count()));
            cached.put(historyKey, history(number));
        });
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
    void reportedSavesSurviveSigkill();
};

void StoreCrashTest::reportedSavesSurviveSigkill()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"store.db"_s);

    qint64 reported = -1;
    for (const int linesBeforeKill : {1, 40, 150, 7, 300}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childOption), path});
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
        QCOMPARE(store->collection(cache).get<ZaehlerWertResponse>(historyKey), history(saved.size() - 1));
    }
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], childOption) == 0)
        return saveUntilKilled(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    StoreCrashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StoreCrash.moc"
