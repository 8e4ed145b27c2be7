/*
 * Tests the byte form in which records are stored. Some tests write through the store and compare
 * the raw bytes of the entry with a Bytes builder's output. Others plant hand-built bytes in the
 * file and check what a typed read returns or which error it gives. Bytes writes a record as its
 * type id and field count, then pairs of field number and value. Each helper that touches the raw
 * file first closes the store and reopens it afterwards, with whatever layouts reopen is given.
 */
#include "RawStoreFile.h"

#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/FieldLayout.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using rawstore::Bytes;

namespace {

// Every stored or planted entry uses this one collection and key.
const QString cache = u"testBox16"_s;
const QString key = u"entry"_s;

// The layouts of an earlier app version, whose properties had no field 9 (hatZaehlerLS).
void registerEarlierLayouts(LocalStore &store)
{
    // The type ids match the current layouts, so records written with these read back as the
    // current LSResponse and LSModel.
    store.registerLayout(makeLayout<LSResponse>(0, &LSResponse::ls, &LSResponse::info));
    store.registerLayout(makeLayout<LSModel>(1, &LSModel::abrBis, &LSModel::abrVon, &LSModel::ident, &LSModel::nr,
                                             &LSModel::ort, &LSModel::plz, &LSModel::strasse, &LSModel::hatBoxDP,
                                             &LSModel::status));
}

} // namespace

class RecordLayoutsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void nullFieldsAreWrittenToo();
    void nullListAndInfoRoundTrip();
    void recordsOfAnEarlierLayoutRead();
    void typeIdDecidesTheRecordType();
    void plantedBytesRead_data();
    void plantedBytesRead();
    void plantedBytesFail_data();
    void plantedBytesFail();

private:
    // Registers the current layouts unless another registration function is passed.
    void reopen(void (*registerLayouts)(LocalStore &) = registerRecordLayouts);
    QByteArray storedBytes();
    void plant(const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<LocalStore> m_store;
};

void RecordLayoutsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"store.db"_s);
    reopen();
}

void RecordLayoutsTest::cleanup()
{
    m_store.reset();
    m_dir.reset();
}

void RecordLayoutsTest::reopen(void (*registerLayouts)(LocalStore &))
{
    m_store.reset();
    m_store = LocalStore::open(m_path);
    registerLayouts(*m_store);
}

QByteArray RecordLayoutsTest::storedBytes()
{
    // The store is closed so the raw read sees the committed file, and reopened so the test can go
    // on; a missing entry gives empty bytes.
    m_store.reset();
    const std::optional<QByteArray> bytes = rawstore::readEntry(m_path, cache, key);
    reopen();
    return bytes.value_or(QByteArray());
}

void RecordLayoutsTest::plant(const QByteArray &bytes)
{
    // The entry is replaced directly in the file while the store is closed, and the reopen makes
    // the store read the new bytes.
    m_store.reset();
    rawstore::writeEntry(m_path, cache, key, bytes);
    reopen();
}

void RecordLayoutsTest::nullFieldsAreWrittenToo()
{
    m_store->collection(cache).put(key, ZaehlerResponse(QList<ZaehlerModel>{ZaehlerModel()}, std::nullopt));

    Bytes expected;
    // Type 5 with 2 fields; field 0 holds a list of one type-4 record with 14 fields, and each of
    // them is written as an explicit null rather than left out, as is the info in field 1.
    expected.record(5, 2).field(0).list(1).record(4, 14);
    for (quint8 number = 0; number < 14; ++number)
        expected.field(number).null();
    expected.field(1).null();
    QCOMPARE(storedBytes(), QByteArray(expected));

    QCOMPARE(m_store->collection(cache).get<ZaehlerResponse>(key),
             ZaehlerResponse(QList<ZaehlerModel>{ZaehlerModel()}, std::nullopt));
}

void RecordLayoutsTest::nullListAndInfoRoundTrip()
{
    const LSResponse tooLong(std::nullopt, u"over1000"_s);
    m_store->collection(cache).put(key, tooLong);

    // A null list is stored as null, not as an empty list, so it reads back as nullopt.
    QCOMPARE(storedBytes(), QByteArray(Bytes().record(0, 2).field(0).null().field(1).text(u"over1000"_s)));
    QCOMPARE(m_store->collection(cache).get<LSResponse>(key), tooLong);
}

void RecordLayoutsTest::recordsOfAnEarlierLayoutRead()
{
    const LSModel property(u"31.12.2024"_s, u"01.01.2024"_s, u"LS-7"_s, u"1007"_s, u"Kassel"_s, u"34117"_s,
                           u"Am Markt 3"_s, true, 1, true);
    // Written with the earlier layouts, so field 9 never reaches the file.
    reopen(registerEarlierLayouts);
    m_store->collection(cache).put(key, LSResponse(QList<LSModel>{property}, u""_s));

    reopen();
    LSModel withoutField9 = property;
    // The true written for hatZaehlerLS was dropped, so the missing field reads as nullopt.
    withoutField9.hatZaehlerLS = std::nullopt;
    QCOMPARE(m_store->collection(cache).get<LSResponse>(key), LSResponse(QList<LSModel>{withoutField9}, u""_s));
}

void RecordLayoutsTest::typeIdDecidesTheRecordType()
{
    const QList<ZaehlerModel> meters{
        ZaehlerModel(1.0, 2020, u"Z-1"_s, {}, {}, true, 1.0, 2.0, 1, u"Keller"_s, {}, u"88"_s, u"---"_s, 0)};
    StoreCollection &cached = m_store->collection(cache);
    cached.put(u"zaehler_1007"_s, LSZaehlerResponse(meters, u""_s));
    cached.put(u"zaehler_W-1"_s, ZaehlerResponse(meters, u""_s));

    // Both response types hold a list of the same meters; only the stored type id tells them
    // apart.
    QCOMPARE(cached.get<LSZaehlerResponse>(u"zaehler_1007"_s), LSZaehlerResponse(meters, u""_s));
    QVERIFY_THROWS_EXCEPTION(StoreReadError, cached.get<ZaehlerResponse>(u"zaehler_1007"_s));
    QVERIFY_THROWS_EXCEPTION(StoreReadError, cached.get<LSZaehlerResponse>(u"zaehler_W-1"_s));

    // The same field pairs under type id 8 are a property meter list, whatever wrote them.
    m_store.reset();
    QByteArray bytes = *rawstore::readEntry(m_path, cache, u"zaehler_W-1"_s);
    // Byte 1 holds the type id, 5 for the ZaehlerResponse written here; changing it to 8 is all
    // that turns the entry into an LSZaehlerResponse.
    QCOMPARE(quint8(bytes[1]), 5);
    bytes[1] = char(8);
    rawstore::writeEntry(m_path, cache, u"zaehler_W-1"_s, bytes);
    reopen();
    QCOMPARE(m_store->collection(cache).get<LSZaehlerResponse>(u"zaehler_W-1"_s), LSZaehlerResponse(meters, u""_s));
}

void RecordLayoutsTest::plantedBytesRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ZaehlerWertResponse>("expected");

    const ZaehlerWertResponse one(QList<ZaehlerWertModel>{{u"05.02.2024"_s, 2.5}}, u""_s);

    // Type 7 holds the readings in field 0 and the info text in field 1; each reading is a type-6
    // record with a date in field 0 and a value in field 1.
    QTest::newRow("as written") << QByteArray(Bytes()
                                                  .record(7, 2)
                                                  .field(0)
                                                  .list(1)
                                                  .record(6, 2)
                                                  .field(0)
                                                  .text(u"05.02.2024"_s)
                                                  .field(1)
                                                  .decimal(2.5)
                                                  .field(1)
                                                  .text(u""_s))
                                << one;
    // The announced counts include the unknown fields 2, 7 and 255, and each is skipped whatever
    // it holds, even a nested map, list or a record of unregistered type 200.
    QTest::newRow("fields of a later layout are skipped") << QByteArray(Bytes()
                                                                            .record(7, 4)
                                                                            .field(0)
                                                                            .list(1)
                                                                            .record(6, 3)
                                                                            .field(0)
                                                                            .text(u"05.02.2024"_s)
                                                                            .field(7)
                                                                            .map(2)
                                                                            .mapKey(u"a"_s)
                                                                            .list(2)
                                                                            .integer(1)
                                                                            .boolean(true)
                                                                            .mapKey(u"b"_s)
                                                                            .record(200, 1)
                                                                            .field(0)
                                                                            .text(u"unknown record"_s)
                                                                            .field(1)
                                                                            .decimal(2.5)
                                                                            .field(1)
                                                                            .text(u""_s)
                                                                            .field(2)
                                                                            .decimal(9.0)
                                                                            .field(255)
                                                                            .null())
                                                          << one;
    // A field that is absent reads as null, so the list is nullopt.
    QTest::newRow("missing fields are null") << QByteArray(Bytes().record(7, 1).field(1).text(u"over1000"_s))
                                             << ZaehlerWertResponse(std::nullopt, u"over1000"_s);
    QTest::newRow("no fields at all") << QByteArray(Bytes().record(7, 0)) << ZaehlerWertResponse();
    // Fields are matched by number, so their order does not matter.
    QTest::newRow("fields out of order") << QByteArray(Bytes()
                                                           .record(7, 2)
                                                           .field(1)
                                                           .text(u""_s)
                                                           .field(0)
                                                           .list(1)
                                                           .record(6, 2)
                                                           .field(1)
                                                           .decimal(2.5)
                                                           .field(0)
                                                           .text(u"05.02.2024"_s))
                                         << one;
}

void RecordLayoutsTest::plantedBytesRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ZaehlerWertResponse, expected);

    plant(bytes);
    QCOMPARE(m_store->collection(cache).get<ZaehlerWertResponse>(key), expected);
}

void RecordLayoutsTest::plantedBytesFail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QByteArray whole = Bytes()
                                 .record(7, 2)
                                 .field(0)
                                 .list(1)
                                 .record(6, 2)
                                 .field(0)
                                 .text(u"05.02.2024"_s)
                                 .field(1)
                                 .decimal(2.5)
                                 .field(1)
                                 .text(u"info"_s);
    // Cuts that end inside the info text, the decimal, the date and the list header are all
    // reported as ending early.
    for (const int cut : {1, 4, 9, 20, 30})
        QTest::addRow("cut %d bytes before the end", cut) << whole.left(whole.size() - cut) << u"ends early"_s;
    // Three pairs are announced but only two follow.
    QTest::newRow("fewer pairs than announced")
        << QByteArray(Bytes().record(7, 3).field(0).list(0).field(1).text(u""_s)) << u"ends early"_s;
    QTest::newRow("nothing stored") << QByteArray() << u"ends early"_s;
    // A list count far beyond the bytes that remain is reported as ending early.
    QTest::newRow("list longer than the data")
        << QByteArray(Bytes().record(7, 1).field(0).list(4000000000u)) << u"ends early"_s;
    // One zero byte after a complete value is reported with its count.
    QTest::newRow("bytes after the value") << whole + '\0' << u"1 bytes follow"_s;

    // Type id 1 is an LSModel, which may not stand where a reading belongs.
    QTest::newRow("list holds records of another type")
        << QByteArray(Bytes().record(7, 1).field(0).list(1).record(1, 1).field(0).text(u"LS-7"_s))
        << u"found a LSModel where a ZaehlerWertModel was expected"_s;
    QTest::newRow("list holds null") << QByteArray(Bytes().record(7, 1).field(0).list(1).null())
                                     << u"expected record, found null"_s;
    QTest::newRow("list holds texts") << QByteArray(Bytes().record(7, 1).field(0).list(1).text(u"05.02.2024"_s))
                                      << u"expected record, found text"_s;
    QTest::newRow("text where a decimal belongs")
        << QByteArray(Bytes().record(7, 1).field(0).list(1).record(6, 1).field(1).text(u"2,5"_s))
        << u"expected decimal, found text"_s;
    // An integer is not taken as a decimal; the value's tag must match exactly.
    QTest::newRow("integer where a decimal belongs")
        << QByteArray(Bytes().record(7, 1).field(0).list(1).record(6, 1).field(1).integer(2))
        << u"expected decimal, found integer"_s;
    QTest::newRow("integer where a text belongs")
        << QByteArray(Bytes().record(7, 1).field(1).integer(1000)) << u"expected text, found integer"_s;
    QTest::newRow("map where the list belongs")
        << QByteArray(Bytes().record(7, 1).field(0).map(0)) << u"expected list, found map"_s;
    // An unknown type id fails at the top level, while inside a skipped field it is simply passed
    // over.
    QTest::newRow("unknown type id") << QByteArray(Bytes().record(42, 0)) << u"no layout for record type id 42"_s;
    QTest::newRow("another record type") << QByteArray(Bytes().record(5, 0))
                                         << u"found a ZaehlerResponse where a ZaehlerWertResponse"_s;
    // Field 9 is unknown and would be skipped, but skipping needs a known value tag, so tag 77
    // fails.
    QTest::newRow("unknown tag in a skipped field")
        << QByteArray(Bytes().record(7, 1).field(9).byte(77)) << u"unknown value tag 77"_s;
    // The top-level value has to be a record.
    QTest::newRow("plain text instead of a record")
        << QByteArray(Bytes().text(u"1007"_s)) << u"expected record, found text"_s;
}

void RecordLayoutsTest::plantedBytesFail()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);

    plant(bytes);
    try {
        // Each row's text only has to appear somewhere in the error message.
        m_store->collection(cache).get<ZaehlerWertResponse>(key);
        QFAIL("damaged bytes were read");
    } catch (const StoreReadError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(problem), error.what());
    }
}

QTEST_GUILESS_MAIN(RecordLayoutsTest)
#include "tst_RecordLayouts.moc"
