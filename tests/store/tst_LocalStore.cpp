/*
 * Tests LocalStore from the outside: each test function, and each data row, gets a new temporary
 * directory and store file. It writes through collections and usually reopens the store to check
 * what actually reached the file. The tests cover persistence, ordering and numbering of keys,
 * typed reads, transactions and their rollback, change signals, damaged entries, range reads,
 * refused opens, file permissions and how many disk syncs commits cause. Every open goes through
 * openStore, so the record layouts are registered before any record is written or read. The store
 * is always dropped before the same file is opened again or edited raw.
 */
#include "RawStoreFile.h"
#include "SyncCountingVfs.h"

#include "records/AccountModel.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Collection names shared by the tests; queue also serves for plain values and numbered entries,
// not only queued changes.
const QString cache = u"testBox16"_s;
const QString queue = u"savePosts"_s;
const QString takeOver = u"saveZWUebernahme"_s;

// Writing a record type whose layout is not registered throws, so layouts are registered right
// after every open.
std::unique_ptr<LocalStore> openStore(const QString &path)
{
    auto store = LocalStore::open(path);
    registerRecordLayouts(*store);
    return store;
}

// Builds a reading history with an empty info text; two histories compare equal only with the same
// readings in the same order.
ZaehlerWertResponse history(std::initializer_list<std::pair<const char *, double>> readings)
{
    QList<ZaehlerWertModel> list;
    for (const auto &[date, value] : readings)
        list.append(ZaehlerWertModel(QString::fromLatin1(date), value));
    return ZaehlerWertResponse(list, u""_s);
}

// A queued reading change as the offline queue keeps it.
QVariantMap queueEntry(const QString &meter, const QString &date, const QVariant &value)
{
    return QVariantMap{{u"Loginname"_s, u"anna"_s},
                       {u"SessionId"_s, u"s-1"_s},
                       {u"LSNr"_s, u"1007"_s},
                       {u"IdentZaehler"_s, meter},
                       {u"Zaehlerwert"_s, QVariantMap{{u"Datum"_s, date}, {u"Wert"_s, value}}},
                       {u"IsZaehler"_s, true}};
}

// qFatal stops the whole run, since a file that cannot be read leaves nothing to compare.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

class LocalStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Test mode keeps standard paths away from the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void keepsEverythingAcrossReopen();
    void plainValuesRoundTrip_data();
    void plainValuesRoundTrip();
    void integerKeysKeepInsertionOrder();
    void writesAreSeenAtOnce();
    void typedReadsRefuseOtherTypes();
    void transactionIsAllOrNothing();
    void rolledBackClearPutsEverythingBack();
    void changesAreToldOnceWritten();
    void damagedEntryLeavesTheRestReadable();
    void aRangeReadsARunOfKeys();
    void openRefusesNonDatabaseAndLeavesItUntouched_data();
    void openRefusesNonDatabaseAndLeavesItUntouched();
    void openFailsWhereNoFileCanBe();
    void secondOpenOfTheSameFileFails();
    void filesAreReadableByTheOwnerOnly();
    void onlyDurableWritesWaitForTheDisk();

private:
    void reopen();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<LocalStore> m_store;
};

void LocalStoreTest::init()
{
    // A new directory for each test keeps files from one test out of the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"store.db"_s);
    m_store = openStore(m_path);
}

void LocalStoreTest::cleanup()
{
    // The store is closed before its directory goes, so its files are no longer in use when they
    // are deleted.
    m_store.reset();
    m_dir.reset();
}

void LocalStoreTest::reopen()
{
    // The old store must be released first: a second open of a file that is still open throws.
    m_store.reset();
    m_store = openStore(m_path);
}

void LocalStoreTest::keepsEverythingAcrossReopen()
{
    // The second property is default-built, so an empty record has to survive as well.
    const LSResponse properties(QList<LSModel>{LSModel(u"31.12.2024"_s, u"01.01.2024"_s, u"LS-7"_s, u"1007"_s,
                                                       u"Kassel"_s, u"34117"_s, u"Am Markt 3"_s, true, 1, std::nullopt),
                                               LSModel()},
                                u""_s);
    const ZaehlerResponse meters(
        QList<ZaehlerModel>{ZaehlerModel(12.5, 2021, u"Z-9"_s, u"T-2"_s, u"W-1"_s, false, 1.25, 15.5, 3, u"Bad"_s,
                                         u"Wasser kalt"_s, u"4711"_s, u"03.02.2024"_s, 0)},
        u""_s);
    const LSZaehlerResponse propertyMeters(QList<ZaehlerModel>{}, u""_s);

    StoreCollection &cached = m_store->collection(cache);
    cached.put(u"ls_anna"_s, properties);
    cached.put(u"zaehler_W-1"_s, meters);
    cached.put(u"zaehler_1007"_s, propertyMeters);
    cached.put(u"zaehlerWert_Z-9"_s, history({{"05.02.2024", 16.0}, {"03.02.2024", 15.5}}));
    m_store->collection(queue).add(queueEntry(u"Z-9"_s, u"05.02.2024"_s, 16.0));
    m_store->collection(queue).add(queueEntry(u"Z-9"_s, u"01.02.2024"_s, -1));
    m_store->collection(takeOver).add(u"1007"_s);

    reopen();

    StoreCollection &reread = m_store->collection(cache);
    // Keys come back sorted by text, not in insertion order: "zaehlerWert_Z-9" sorts before
    // "zaehler_1007" because 'W' comes before '_', and "zaehler_1007" before "zaehler_W-1" because
    // '1' comes before 'W'.
    QCOMPARE(reread.keys(),
             (std::vector<StoreKey>{u"ls_anna"_s, u"zaehlerWert_Z-9"_s, u"zaehler_1007"_s, u"zaehler_W-1"_s}));
    QCOMPARE(reread.get<LSResponse>(u"ls_anna"_s), properties);
    QCOMPARE(reread.get<ZaehlerResponse>(u"zaehler_W-1"_s), meters);
    QCOMPARE(reread.get<LSZaehlerResponse>(u"zaehler_1007"_s), propertyMeters);
    QCOMPARE(reread.get<ZaehlerWertResponse>(u"zaehlerWert_Z-9"_s),
             history({{"05.02.2024", 16.0}, {"03.02.2024", 15.5}}));
    QCOMPARE(
        m_store->collection(queue).values<QVariantMap>(),
        (QList<QVariantMap>{queueEntry(u"Z-9"_s, u"05.02.2024"_s, 16.0), queueEntry(u"Z-9"_s, u"01.02.2024"_s, -1)}));
    QCOMPARE(m_store->collection(takeOver).values<QString>(), QStringList{u"1007"_s});
    // A collection that was never written reads as empty rather than failing.
    QVERIFY(m_store->collection(u"neverWritten"_s).isEmpty());
}

void LocalStoreTest::plainValuesRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");

    // The rows cover null, the largest 64-bit integer, empty text, list and map, text outside
    // ASCII including an emoji, and a nested map with an empty key.
    QTest::newRow("null") << QVariant();
    QTest::newRow("false") << QVariant(false);
    QTest::newRow("integer -1") << QVariant(qint64(-1));
    QTest::newRow("largest integer") << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("decimal -1.0") << QVariant(-1.0);
    QTest::newRow("decimal 0.1") << QVariant(0.1);
    QTest::newRow("empty text") << QVariant(u""_s);
    QTest::newRow("text with umlauts") << QVariant(u"Übermittlung für Straße 4 😀"_s);
    QTest::newRow("empty list") << QVariant(QVariantList{});
    QTest::newRow("empty map") << QVariant(QVariantMap{});
    QTest::newRow("nested map") << QVariant(
        QVariantMap{{u"a"_s, QVariantList{1LL, u"b"_s, QVariant(), QVariantMap{{u"c"_s, 2.5}}}}, {u""_s, true}});
}

void LocalStoreTest::plainValuesRoundTrip()
{
    QFETCH(QVariant, value);

    m_store->collection(queue).put(u"value"_s, value);
    reopen();
    const std::optional<QVariant> stored = m_store->collection(queue).get<QVariant>(u"value"_s);
    QVERIFY(stored);
    QCOMPARE(*stored, value);
    QCOMPARE(stored->metaType(), value.metaType()); // an integer stays an integer, a decimal a decimal
}

void LocalStoreTest::integerKeysKeepInsertionOrder()
{
    StoreCollection &entries = m_store->collection(queue);
    // add returns the key it used: one above the highest integer key present, or 0 in an empty
    // collection; text keys do not count.
    QCOMPARE(entries.add(u"first"_s), 0);
    QCOMPARE(entries.add(u"second"_s), 1);
    entries.put(u"named"_s, u"text key"_s);
    QCOMPARE(entries.add(u"third"_s), 2);
    entries.remove(qint64(1));
    // With 0 and 2 left, the next key is 3, so the freed 1 is not filled in.
    QCOMPARE(entries.add(u"fourth"_s), 3);

    // Integer keys sort before text keys, and integers among themselves by value.
    QCOMPARE(entries.keys(), (std::vector<StoreKey>{0, 2, 3, u"named"_s}));
    // keyAt takes a position: position 1 in {0, 2, 3, "named"} holds 2, and position 4 lies past
    // the end, so it gives nullopt.
    QCOMPARE(entries.keyAt(1), StoreKey(2));
    QCOMPARE(entries.keyAt(4), std::nullopt);
    QCOMPARE(entries.values<QString>(), (QStringList{u"first"_s, u"third"_s, u"fourth"_s, u"text key"_s}));

    reopen();
    StoreCollection &reread = m_store->collection(queue);
    // The numbering follows the keys stored in the file, so it continues at 4 after a reopen.
    QCOMPARE(reread.add(u"fifth"_s), 4);
    QCOMPARE(reread.values<QString>(), (QStringList{u"first"_s, u"third"_s, u"fourth"_s, u"fifth"_s, u"text key"_s}));

    reread.clear();
    QVERIFY(reread.isEmpty());
    // After clear no integer key is left, so numbering starts again at 0.
    QCOMPARE(reread.add(u"again"_s), 0);
    reopen();
    QCOMPARE(m_store->collection(queue).keys(), std::vector<StoreKey>{0});
}

void LocalStoreTest::writesAreSeenAtOnce()
{
    StoreCollection &cached = m_store->collection(cache);
    cached.put(u"zaehlerWert_Z-9"_s, history({{"01.02.2024", 1.0}}));
    // The second put replaces the first value under the same key, leaving one entry.
    cached.put(u"zaehlerWert_Z-9"_s, history({{"05.02.2024", 2.0}}));
    QCOMPARE(cached.get<ZaehlerWertResponse>(u"zaehlerWert_Z-9"_s), history({{"05.02.2024", 2.0}}));
    QCOMPARE(cached.count(), 1);
    QVERIFY(cached.contains(u"zaehlerWert_Z-9"_s));

    cached.remove(u"zaehlerWert_Z-9"_s);
    // Removing a key that is not there is no error.
    cached.remove(u"never there"_s);
    QVERIFY(!cached.contains(u"zaehlerWert_Z-9"_s));
    QCOMPARE(cached.get<ZaehlerWertResponse>(u"zaehlerWert_Z-9"_s), std::nullopt);

    // The same collection is one object for every caller.
    QCOMPARE(&m_store->collection(cache), &cached);
}

void LocalStoreTest::typedReadsRefuseOtherTypes()
{
    StoreCollection &cached = m_store->collection(cache);
    cached.put(u"zaehler_1007"_s, LSZaehlerResponse(QList<ZaehlerModel>{}, u""_s));
    cached.put(u"text"_s, u"1007"_s);
    cached.put(u"null"_s, QVariant());

    // The stored record is an LSZaehlerResponse; asking for any other type throws even where the
    // fields would fit.
    QVERIFY_THROWS_EXCEPTION(StoreReadError, cached.get<ZaehlerResponse>(u"zaehler_1007"_s));
    QVERIFY_THROWS_EXCEPTION(StoreReadError, cached.get<QVariantMap>(u"zaehler_1007"_s));
    QVERIFY_THROWS_EXCEPTION(StoreReadError, cached.get<LSResponse>(u"text"_s));
    // A stored null is not read as an empty text.
    QVERIFY_THROWS_EXCEPTION(StoreReadError, cached.get<QString>(u"null"_s));
    // values fails as a whole as soon as one entry is not of the type asked for.
    QVERIFY_THROWS_EXCEPTION(StoreReadError, cached.values<QString>());

    // Reading as QVariant returns the record with its own stored type.
    const std::optional<QVariant> record = cached.get<QVariant>(u"zaehler_1007"_s);
    QVERIFY(record);
    QCOMPARE(record->metaType(), QMetaType::fromType<LSZaehlerResponse>());

    // A record type without a layout cannot be written.
    QVERIFY_THROWS_EXCEPTION(StoreError, cached.put(u"x"_s, AccountModel()));
    // The failed put leaves no entry behind.
    QVERIFY(!cached.contains(u"x"_s));
}

void LocalStoreTest::transactionIsAllOrNothing()
{
    StoreCollection &entries = m_store->collection(queue);
    StoreCollection &cached = m_store->collection(cache);
    cached.put(u"zaehlerWert_Z-9"_s, history({{"01.02.2024", 1.0}}));

    // This transaction commits, so its two writes set the state that the failing one must return
    // to.
    m_store->transaction([&] {
        entries.add(queueEntry(u"Z-9"_s, u"05.02.2024"_s, 2.0));
        cached.put(u"zaehlerWert_Z-9"_s, history({{"05.02.2024", 2.0}, {"01.02.2024", 1.0}}));
    });

    // The exception from the last write leaves the transaction, which undoes every write made
    // before it.
    try {
        m_store->transaction([&] {
            entries.add(queueEntry(u"Z-9"_s, u"06.02.2024"_s, 3.0));
            cached.put(u"zaehlerWert_Z-9"_s, history({{"06.02.2024", 3.0}}));
            cached.put(u"zaehlerLSWert_Z-9"_s, history({}));
            entries.put(u"broken"_s, AccountModel()); // no layout: throws
        });
        QFAIL("the transaction went through");
    } catch (const StoreError &) {
    }

    const auto check = [&](StoreCollection &entriesNow, StoreCollection &cachedNow) {
        QCOMPARE(entriesNow.values<QVariantMap>(), QList<QVariantMap>{queueEntry(u"Z-9"_s, u"05.02.2024"_s, 2.0)});
        // The key zaehlerLSWert_Z-9, written inside the failed transaction, is gone as well.
        QCOMPARE(cachedNow.keys(), std::vector<StoreKey>{u"zaehlerWert_Z-9"_s});
        QCOMPARE(cachedNow.get<ZaehlerWertResponse>(u"zaehlerWert_Z-9"_s),
                 history({{"05.02.2024", 2.0}, {"01.02.2024", 1.0}}));
    };
    // Checked once in memory and once after reopening, so the rollback holds both in the open
    // store and in the file.
    check(entries, cached);
    reopen();
    check(m_store->collection(queue), m_store->collection(cache));
}

// A rollback puts back what the transaction changed, also around a clear: the values it
// changed before the clear, what the clear removed, and what it wrote after it.
void LocalStoreTest::rolledBackClearPutsEverythingBack()
{
    StoreCollection &entries = m_store->collection(queue);
    StoreCollection &cached = m_store->collection(cache);
    entries.add(queueEntry(u"Z-1"_s, u"01.02.2024"_s, 1.0));
    entries.add(queueEntry(u"Z-2"_s, u"02.02.2024"_s, 2.0));
    cached.put(u"zaehlerWert_Z-1"_s, history({{"01.02.2024", 1.0}}));
    const QList<QVariantMap> entriesBefore = entries.values<QVariantMap>();

    try {
        m_store->transaction([&] {
            entries.put(qint64(0), queueEntry(u"Z-1"_s, u"01.02.2024"_s, 5.0));
            entries.remove(qint64(1));
            entries.add(queueEntry(u"Z-3"_s, u"03.02.2024"_s, 3.0)); // under key 1 again
            entries.clear();
            entries.add(queueEntry(u"Z-4"_s, u"04.02.2024"_s, 4.0));
            cached.remove(u"zaehlerWert_Z-1"_s);
            entries.put(u"broken"_s, AccountModel()); // no layout: throws
        });
        QFAIL("the transaction went through");
    } catch (const StoreError &) {
    }

    const auto check = [&](StoreCollection &entriesNow, StoreCollection &cachedNow) {
        // Keys 0 and 1 with their old values: the overwrite at 0, the removal of 1, the re-added
        // 1, the clear and the add after it are all undone, and so is the removal in the other
        // collection.
        QCOMPARE(entriesNow.keys(), (std::vector<StoreKey>{qint64(0), qint64(1)}));
        QCOMPARE(entriesNow.values<QVariantMap>(), entriesBefore);
        QCOMPARE(cachedNow.get<ZaehlerWertResponse>(u"zaehlerWert_Z-1"_s), history({{"01.02.2024", 1.0}}));
    };
    check(entries, cached);
    reopen();
    check(m_store->collection(queue), m_store->collection(cache));
}

// Who draws from the store hears of each change once it is written: a write at once,
// the writes of a transaction at its commit, a rolled-back transaction never.
void LocalStoreTest::changesAreToldOnceWritten()
{
    // Each signal carries the name of the collection that changed as its first argument.
    QSignalSpy told(&m_store->changes(), &StoreChanges::changed);
    StoreCollection &entries = m_store->collection(queue);
    StoreCollection &cached = m_store->collection(cache);

    cached.put(u"zaehlerWert_Z-9"_s, history({{"01.02.2024", 1.0}}));
    cached.put(u"zaehlerWert_Z-9"_s, history({{"01.02.2024", 1.0}})); // the same again: nothing written
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.takeFirst().at(0).toString(), cache);

    m_store->transaction([&] {
        entries.add(queueEntry(u"Z-9"_s, u"05.02.2024"_s, 2.0));
        cached.put(u"zaehlerWert_Z-9"_s, history({{"05.02.2024", 2.0}}));
        cached.remove(u"zaehlerLSWert_Z-9"_s);
        // Inside a transaction nothing has been written yet, so nothing is reported.
        QCOMPARE(told.size(), 0);
    });
    // Exactly two signals at commit, one naming each collection; they are sorted because their
    // order is not checked.
    QStringList names;
    for (const QList<QVariant> &signal : std::as_const(told))
        names << signal.at(0).toString();
    names.sort();
    QCOMPARE(names, (QStringList{queue, cache}));
    told.clear();

    try {
        m_store->transaction([&] {
            entries.add(queueEntry(u"Z-9"_s, u"06.02.2024"_s, 3.0));
            entries.put(u"broken"_s, AccountModel()); // no layout: throws
        });
        QFAIL("the transaction went through");
    } catch (const StoreError &) {
    }
    // Removing an absent key writes nothing, so it reports nothing either.
    entries.remove(u"absent"_s);
    QCOMPARE(told.size(), 0);
}

void LocalStoreTest::damagedEntryLeavesTheRestReadable()
{
    StoreCollection &cached = m_store->collection(cache);
    cached.put(u"a"_s, history({{"01.02.2024", 1.0}}));
    cached.put(u"b"_s, history({{"02.02.2024", 2.0}}));
    cached.put(u"c"_s, history({{"03.02.2024", 3.0}}));
    // The store is closed before its entries are changed directly in the file.
    m_store.reset();

    const QByteArray whole = *rawstore::readEntry(m_path, cache, u"b"_s);
    // Entry b loses its last 3 bytes, and c gets b's complete bytes plus one extra zero byte; a
    // value with trailing bytes counts as damaged too.
    rawstore::writeEntry(m_path, cache, u"b"_s, whole.left(whole.size() - 3));
    rawstore::writeEntry(m_path, cache, u"c"_s, whole + char(0));
    m_store = openStore(m_path);

    StoreCollection &reread = m_store->collection(cache);
    // Counting does not decode entries, so all 3 are still counted.
    QCOMPARE(reread.count(), 3);
    QCOMPARE(reread.get<ZaehlerWertResponse>(u"a"_s), history({{"01.02.2024", 1.0}}));
    try {
        reread.get<ZaehlerWertResponse>(u"b"_s);
        QFAIL("a truncated entry was read");
    } catch (const StoreReadError &error) {
        // The error names both the key and the collection.
        QVERIFY2(QByteArray(error.what()).contains("\"b\" in \"testBox16\""), error.what());
        QVERIFY2(QByteArray(error.what()).contains("ends early"), error.what());
    }
    QVERIFY_THROWS_EXCEPTION(StoreReadError, reread.get<ZaehlerWertResponse>(u"c"_s));
    // Reading all values fails when any one entry is damaged.
    QVERIFY_THROWS_EXCEPTION(StoreReadError, reread.values<ZaehlerWertResponse>());

    // A damaged entry can be replaced like any other.
    reread.put(u"b"_s, history({}));
    QCOMPARE(reread.get<ZaehlerWertResponse>(u"b"_s), history({}));
}

// A day of a log keyed by moments: exactly the keys of the run, in order, a value that is
// not of the type asked for reported by its key and passed over.
void LocalStoreTest::aRangeReadsARunOfKeys()
{
    StoreCollection &log = m_store->collection(u"log"_s);
    log.put(qint64(1), u"integer key"_s);
    log.put(u"2026-12-16T23:59:59.999#0"_s, u"day before"_s);
    log.put(u"2026-12-17T00:00:00.000#0"_s, u"first"_s);
    log.put(u"2026-12-17T12:00:00.000#0"_s, qint64(7));
    log.put(u"2026-12-17T23:59:59.999#1"_s, u"last"_s);
    log.put(u"2026-12-18T00:00:00.000#0"_s, u"day after"_s);

    // Collects each readable value as key=value and each unreadable one as its error text, in the
    // order readRange delivers them.
    const auto run = [&log](const QString &first, const QString &end) {
        QStringList read;
        log.readRange<QString>(
            first, end, [&read](const StoreKey &key, QString &&value) { read << describeKey(key) + u'=' + value; },
            [&read](const StoreReadError &error) { read << u"unreadable: "_s + QString::fromUtf8(error.what()); });
        return read;
    };
    // Every key that starts with "2026-12-17T" sorts between these bounds, since 'U' follows 'T';
    // the day before, the day after and the integer key fall outside.
    const QStringList day = run(u"2026-12-17T"_s, u"2026-12-17U"_s);
    QCOMPARE(day.size(), 3);
    QCOMPARE(day[0], u"\"2026-12-17T00:00:00.000#0\"=first"_s);
    // The integer value at noon is not text, so it reaches the error callback with its key and
    // collection, and reading goes on to the next key.
    QVERIFY2(day[1].startsWith(u"unreadable: "_s) && day[1].contains(u"\"2026-12-17T12:00:00.000#0\" in \"log\""_s),
             qPrintable(day[1]));
    QCOMPARE(day[2], u"\"2026-12-17T23:59:59.999#1\"=last"_s);
    // Bounds given the wrong way round yield nothing.
    QVERIFY(run(u"2026-12-17U"_s, u"2026-12-17T"_s).isEmpty());
    // A range with no keys in it yields nothing.
    QVERIFY(run(u"2026-12-19T"_s, u"2026-12-19U"_s).isEmpty());
}

void LocalStoreTest::openRefusesNonDatabaseAndLeavesItUntouched_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("text") << QByteArray("Zählerstände 2024\n");
    QTest::newRow("JSON") << QByteArray(R"({"LS": [{"Nr": "1007"}]})");
    // The noise is computed, so every run sees the same bytes.
    QByteArray noise(8192, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    QTest::newRow("binary noise") << noise;
    // It starts with the header text and a zero byte, then filler up to 4096 bytes (15 + 1 +
    // 4080).
    QTest::newRow("damaged database header") << QByteArray("SQLite format 3").append(char(0)).append(4080, 'x');
}

void LocalStoreTest::openRefusesNonDatabaseAndLeavesItUntouched()
{
    QFETCH(QByteArray, content);

    const QString path = m_dir->filePath(u"notes.db"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Group and others can read this file, so the check further down shows that a refused open
    // leaves permissions alone.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QDateTime modified = QFileInfo(path).lastModified();

    try {
        LocalStore::open(path);
        QFAIL("a file that is no database was opened");
    } catch (const StoreError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
    }
    // Content, modification time and permissions stay as they were, and no journal or log file
    // appears next to it.
    QCOMPARE(fileBytes(path), content);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    // Qt adds the user flags for the owner, so they appear without being set.
    QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther |
                                           QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QDir(m_dir->path()).entryList({u"notes.db*"_s}, QDir::Files), QStringList{u"notes.db"_s});
}

void LocalStoreTest::openFailsWhereNoFileCanBe()
{
    // The missing folder is not created, and the error names the full path.
    const QString missingFolder = m_dir->filePath(u"missing/store.db"_s);
    try {
        LocalStore::open(missingFolder);
        QFAIL("opened a store in a missing folder");
    } catch (const StoreError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(missingFolder), error.what());
    }

    const QString folder = m_dir->filePath(u"folder"_s);
    QVERIFY(QDir().mkdir(folder));
    try {
        LocalStore::open(folder);
        QFAIL("opened a folder as a store");
    } catch (const StoreError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(folder), error.what());
    }
}

void LocalStoreTest::secondOpenOfTheSameFileFails()
{
    // A write before the failed second open and one after it both remain, so the failed open does
    // not disturb the first store.
    m_store->collection(queue).add(u"mine"_s);
    try {
        LocalStore::open(m_path);
        QFAIL("the same file was opened twice");
    } catch (const StoreError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(m_path), error.what());
    }
    m_store->collection(queue).add(u"still mine"_s);
    reopen();
    QCOMPARE(m_store->collection(queue).values<QString>(), (QStringList{u"mine"_s, u"still mine"_s}));
}

void LocalStoreTest::filesAreReadableByTheOwnerOnly()
{
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    m_store->collection(queue).add(queueEntry(u"Z-9"_s, u"05.02.2024"_s, 2.0));
    const QStringList files = QDir(m_dir->path()).entryList({u"store.db*"_s}, QDir::Files);
    // The write-ahead log exists after a write, so the check covers it together with the main
    // file.
    QVERIFY2(files.contains(u"store.db-wal"_s), qPrintable(files.join(u' ')));
    for (const QString &file : files)
        QCOMPARE(QFile::permissions(m_dir->filePath(file)), ownerOnly);

    // A store file that someone made readable for others is closed again at the next start.
    m_store.reset();
    for (const QString &file : files)
        QFile::setPermissions(m_dir->filePath(file), ownerOnly | QFile::ReadGroup | QFile::ReadOther);
    m_store = openStore(m_path);
    // The folder is listed again, since the files present after reopening can differ from the
    // first list.
    for (const QString &file : QDir(m_dir->path()).entryList({u"store.db*"_s}, QDir::Files))
        QCOMPARE(QFile::permissions(m_dir->filePath(file)), ownerOnly);
}

// A durable write waits for the disk, also the first one after light transactions, and so
// does a write on its own; a light one does not, nor does carrying the write-ahead log over
// during a long run of light ones (a re-send commits once per entry).
void LocalStoreTest::onlyDurableWritesWaitForTheDisk()
{
    // Created before the reopen, so the store opens its file through the counting file system,
    // which is now the default.
    SyncCountingVfs disk;
    reopen();
    StoreCollection &entries = m_store->collection(queue);

    m_store->transaction([&] { entries.put(qint64(0), u"durable"_s); });
    QVERIFY(disk.syncs() > 0);

    // More light commits than the log holds before SQLite's own checkpoint.
    disk.resetCount();
    // Keys 1 to 1200, one commit each.
    for (qint64 i = 1; i <= 1200; ++i)
        m_store->lightTransaction([&] { entries.put(i, QString::number(i)); });
    // No sync at all, including any checkpoint the many commits set off.
    QCOMPARE(disk.syncs(), 0);

    m_store->transaction([&] { entries.put(qint64(0), u"durable again"_s); });
    QVERIFY(disk.syncs() > 0);

    // The light commit comes before the count is reset, so only the lone put is measured, and it
    // syncs.
    m_store->lightTransaction([&] { entries.put(qint64(1), u"light"_s); });
    disk.resetCount();
    entries.put(qint64(2), u"on its own"_s);
    QVERIFY(disk.syncs() > 0);

    reopen();
    // Key 0 plus keys 1 to 1200 make 1201; the later puts to 1 and 2 overwrite existing entries.
    QCOMPARE(m_store->collection(queue).count(), 1201);
    m_store.reset(); // closed before its file system goes
}

QTEST_GUILESS_MAIN(LocalStoreTest)
#include "tst_LocalStore.moc"
