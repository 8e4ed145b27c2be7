// A damaged store file neither stops the app nor hides the offline queue: it is kept
// beside the store under a dated name, byte for byte, every queued entry that can
// still be read is carried into a fresh store, and the user is told where the old
// file lies. Each case damages a real store file the way a crash or a bad disk does.
#include "store/StoreDamaged.h"
#include "store/StoreRecovery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString queue = u"savePosts"_s;
const QString cache = u"testBox16"_s;
constexpr qint64 queuedEntries = 40;
constexpr qsizetype pageSize = 4096;
const QDateTime foundAt(QDate(2026, 3, 14), QTime(9, 26, 53));

// A text that makes an entry found again in the file's bytes.
QString markerText(const QString &collection, qint64 number)
{
    return QStringLiteral("MARK-%1-%2-").arg(collection).arg(number, 3, 10, QChar(u'0'));
}

// The marker as the store writes text: UTF-16, little-endian.
QByteArray marker(const QString &collection, qint64 number)
{
    QByteArray bytes;
    for (const QChar c : markerText(collection, number))
        bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return bytes;
}

// About 700 bytes stored: several entries to a page, none spilling onto overflow pages.
QVariantMap entry(const QString &collection, qint64 number)
{
    return QVariantMap{{u"IdentZaehler"_s, u"Z-%1"_s.arg(number)},
                       {u"Zaehlerwert"_s, QVariantMap{{u"Datum"_s, u"01.03.2026"_s}, {u"Wert"_s, double(number) / 4}}},
                       {u"Notiz"_s, markerText(collection, number) + QString(280, u'n')}};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The page of the file that holds the entry's marker, overwritten with noise.
QByteArray damagePageOf(QByteArray bytes, const QByteArray &mark)
{
    const qsizetype page = bytes.indexOf(mark) / pageSize;
    for (qsizetype i = page * pageSize; i < (page + 1) * pageSize && i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 251);
    return bytes;
}

} // namespace

class StoreRecoveryTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_path;

    void writeSoundStore()
    {
        auto store = LocalStore::open(m_path);
        store->transaction([&] {
            for (qint64 n = 0; n < queuedEntries; ++n)
                store->collection(queue).add(entry(queue, n));
            for (qint64 n = 0; n < 40; ++n)
                store->collection(cache).put(u"zaehlerWert_%1"_s.arg(n), entry(cache, n));
        });
        store.reset();
        // Rewritten in key order without stale copies in free space, so that each marker
        // names the one page that holds its entry.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(db);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        const QDir dir(m_dir.path());
        for (const QString &name : dir.entryList(QDir::Files))
            QVERIFY(QFile::remove(dir.filePath(name)));
        m_path = dir.filePath(u"tessaria.db"_s);
        writeSoundStore();
    }

    void aSoundStoreOpensAsItIs()
    {
        const StoreRecovery::Opened opened = StoreRecovery::open(m_path, {queue}, foundAt);
        QVERIFY(opened.notice.isEmpty());
        QCOMPARE(opened.store->collection(queue).count(), queuedEntries);
        QCOMPARE(QDir(m_dir.path()).entryList({u"*beschaedigt*"_s}, QDir::Files), QStringList());
    }

    void aDamagedStoreIsKeptAndItsQueueCarriedOver_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("header overwritten") << u"header"_s;
        QTest::newRow("truncated after a crash") << u"truncated"_s;
        QTest::newRow("a page of the cache broken") << u"cachePage"_s;
        QTest::newRow("a page of the queue broken") << u"queuePage"_s;
        QTest::newRow("only the first bytes left") << u"stub"_s;
    }
    void aDamagedStoreIsKeptAndItsQueueCarriedOver()
    {
        QFETCH(QString, damage);
        const QByteArray sound = readAll(m_path);
        QVERIFY(sound.size() > 10 * pageSize);
        QVERIFY(sound.contains(marker(queue, 0)) && sound.contains(marker(cache, 20)));
        std::optional<std::set<qint64>> exactly;
        QByteArray damaged;
        if (damage == u"header") {
            damaged = sound;
            damaged.replace(0, 100, QByteArray(100, 'x'));
            exactly = std::set<qint64>{};
        } else if (damage == u"truncated") {
            damaged = sound.left(sound.size() * 6 / 10 / pageSize * pageSize);
        } else if (damage == u"stub") {
            damaged = sound.left(1000);
            exactly = std::set<qint64>{};
        } else if (damage == u"cachePage") {
            // Values sit in interior pages too (a table without row ids keeps whole rows in its
            // index), so a broken page may cut off more than its own entries.
            damaged = damagePageOf(sound, marker(cache, 20));
        } else {
            damaged = damagePageOf(sound, marker(queue, 20));
        }
        writeAll(m_path, damaged);
        QVERIFY_THROWS_EXCEPTION(StoreDamaged, LocalStore::open(m_path));

        StoreRecovery::Opened opened = StoreRecovery::open(m_path, {queue}, foundAt);

        // The damaged file lies beside the store under a dated name, exactly as it was.
        const QString kept = m_path + u".beschaedigt-2026-03-14-092653"_s;
        QCOMPARE(readAll(kept), damaged);
        QVERIFY2(opened.notice.startsWith(u"Der lokale Speicher war beschädigt und wurde neu angelegt."_s),
                 qPrintable(opened.notice));
        QVERIFY2(opened.notice.contains(QDir::toNativeSeparators(kept)), qPrintable(opened.notice));

        // Every carried entry is the original one; none is made up or changed.
        StoreCollection &carried = opened.store->collection(queue);
        std::set<qint64> carriedNumbers;
        for (const StoreKey &key : carried.keys()) {
            const qint64 number = std::get<qint64>(key);
            QCOMPARE(*carried.get<QVariantMap>(key), entry(queue, number));
            carriedNumbers.insert(number);
        }
        QStringList carriedText;
        for (const qint64 number : carriedNumbers)
            carriedText.append(QString::number(number));
        if (exactly)
            QVERIFY2(carriedNumbers == *exactly, qPrintable(u"carried: "_s + carriedText.join(u' ')));
        if (damage == u"cachePage") // the queue's own pages are whole: most of it comes over
            QVERIFY2(carriedNumbers.size() >= size_t(queuedEntries) * 3 / 4, qPrintable(carriedText.join(u' ')));
        if (damage == u"queuePage") { // the scan reads on behind the broken page
            QVERIFY2(carriedNumbers.contains(0) && carriedNumbers.contains(queuedEntries - 1) &&
                         carriedNumbers.size() < size_t(queuedEntries),
                     qPrintable(carriedText.join(u' ')));
        }
        const QString count = carriedNumbers.empty() ? u"Es konnten keine"_s
                              : carriedNumbers.size() == 1
                                  ? u"1 offline gespeicherter Wert"_s
                                  : u"%1 offline gespeicherte Werte"_s.arg(carriedNumbers.size());
        QVERIFY2(opened.notice.contains(count), qPrintable(opened.notice));
        QCOMPARE(opened.store->collection(cache).count(), 0);

        // The fresh store is sound: the next start opens it without a word, queue and all.
        const qsizetype carriedCount = carried.count();
        opened.store.reset();
        const StoreRecovery::Opened again = StoreRecovery::open(m_path, {queue}, foundAt.addDays(1));
        QVERIFY(again.notice.isEmpty());
        QCOMPARE(again.store->collection(queue).count(), carriedCount);
    }

    void aSecondDamageOnTheSameSecondKeepsBothFiles()
    {
        writeAll(m_path, "kaputt");
        StoreRecovery::open(m_path, {queue}, foundAt).store.reset();
        writeAll(m_path, "wieder kaputt");
        const StoreRecovery::Opened second = StoreRecovery::open(m_path, {queue}, foundAt);
        QCOMPARE(readAll(m_path + u".beschaedigt-2026-03-14-092653"_s), QByteArray("kaputt"));
        QCOMPARE(readAll(m_path + u".beschaedigt-2026-03-14-092653-2"_s), QByteArray("wieder kaputt"));
        QVERIFY(second.notice.contains(u"092653-2"_s));
    }

    // A store another process holds is not damaged: it is neither moved nor replaced.
    void aStoreInUseIsNotTakenForDamaged()
    {
        auto holder = LocalStore::open(m_path);
        try {
            StoreRecovery::open(m_path, {queue}, foundAt);
            QFAIL("a store in use was opened twice");
        } catch (const StoreDamaged &) {
            QFAIL("a store in use was taken for damaged");
        } catch (const StoreError &) {
        }
        QCOMPARE(QDir(m_dir.path()).entryList({u"*beschaedigt*"_s}, QDir::Files), QStringList());
        QCOMPARE(holder->collection(queue).count(), queuedEntries);
    }
};

QTEST_GUILESS_MAIN(StoreRecoveryTest)
#include "tst_StoreRecovery.moc"
