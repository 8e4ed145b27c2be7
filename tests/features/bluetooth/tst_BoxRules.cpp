/*
 * Table tests for three free functions behind the device screen. readMeterCode turns scanned text
 * into a manufacturer and a meter number, or into nothing. sortNewSavedScan reorders a list of
 * shared entries in place. signalGlyph maps an optional signal strength to a glyph code. The local
 * entry helper builds an entry from a number, a saved flag and a type, with the type "01" unless
 * given.
 */
#include "features/bluetooth/screens/MeterCodeRules.h"
#include "features/bluetooth/screens/MontageSort.h"

#include <QTest>

namespace {

ZaehlerBoxEntry entry(const QString &nr, bool saved, const QString &typ = QStringLiteral("01"))
{
    auto made = std::make_shared<ZaehlerBoxModel>();
    made->nr = nr;
    made->typ = typ;
    made->saved = saved;
    // Entries are shared pointers, so the sort moves pointers and the test reads nr back through
    // them.
    return made;
}

} // namespace

// The rules behind the device screen: reading a meter number from a scanned code,
// the order of the installation list, and the signal glyphs.
class TestBoxRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void meterCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("number");
        // Only a ten-character code that starts with 0 reads this way; the row with a leading 1
        // below reads nothing.
        QTest::newRow("Qundis, 10 characters from 0") << "0012345678" << true << "Qundis"
                                                      << "1234567";
        QTest::newRow("Qundis, letters dropped") << "0AB0123456" << true << "Qundis"
                                                 << "12345";
        QTest::newRow("10 characters not from 0") << "1012345678" << false << ""
                                                  << "";
        // With + at the ninth place, the expected number is the eight characters before it.
        QTest::newRow("Qundis, + at the ninth place") << "87654321+123" << true << "Qundis"
                                                      << "87654321";
        // Thirty-one characters read and thirty do not, so the length alone decides whether this
        // form applies.
        QTest::newRow("Techem, 31 characters") << "ABCDEF12345678GHIJKLMNOPQRSTUVW" << true << "Techem"
                                               << "12345678";
        QTest::newRow("30 characters") << "ABCDEF12345678GHIJKLMNOPQRSTUV" << false << ""
                                       << "";
        // -1 is the text handed in for a cancelled scan, and it reads as nothing.
        QTest::newRow("cancelled") << "-1" << false << ""
                                   << "";
        QTest::newRow("only zeros give no number") << "0000000000" << false << ""
                                                   << "";
        QTest::newRow("a comma cannot stand in the list") << "12,45678+12" << false << ""
                                                          << "";
    }

    void meterCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, read);
        const std::optional<MeterCodeReading> reading = readMeterCode(code);
        QCOMPARE(reading.has_value(), read);
        // Manufacturer and number are fetched only for rows that read; the other rows leave them
        // empty.
        if (read) {
            QFETCH(QString, manufacturer);
            QFETCH(QString, number);
            QCOMPARE(reading->manufacturer, manufacturer);
            QCOMPARE(reading->number, number);
        }
    }

    void theListSortsIntoItsGroups()
    {
        // Mixed saved flags, two entries of type "00", and one number that is not numeric.
        ZaehlerBoxList list{entry("300", true, "00"), entry("20", false), entry("100", true), entry("9", true, "00"),
                            entry("abc", false),      entry("3", false),  entry("25", true)};
        sortNewSavedScan(list);
        QStringList order;
        for (const ZaehlerBoxEntry &e : list)
            order << *e->nr;
        // Scan only, then saved with a type, then waiting; by number inside each.
        QCOMPARE(order, (QStringList{"3", "20", "abc", "25", "100", "9", "300"}));
    }

    void signalGlyphs_data()
    {
        // The strength is optional, and no value at all has its own glyph.
        QTest::addColumn<std::optional<qint64>>("rssi");
        QTest::addColumn<int>("glyph");
        QTest::newRow("none") << std::optional<qint64>() << 0xe1d0;
        QTest::newRow("-40") << std::optional<qint64>(-40) << 0xe1c8;
        QTest::newRow("-50") << std::optional<qint64>(-50) << 0xe1c8;
        // -50 and -51 sit on either side of one step, as do -110 and -111 below.
        QTest::newRow("-51") << std::optional<qint64>(-51) << 0xe202;
        QTest::newRow("-70") << std::optional<qint64>(-70) << 0xe202;
        QTest::newRow("-90") << std::optional<qint64>(-90) << 0xebe3;
        QTest::newRow("-110") << std::optional<qint64>(-110) << 0xebdf;
        QTest::newRow("-111") << std::optional<qint64>(-111) << 0xf0a8;
        // A positive strength is expected to give the same glyph as -90.
        QTest::newRow("sent positive") << std::optional<qint64>(72) << 0xebe3;
    }

    void signalGlyphs()
    {
        QFETCH(std::optional<qint64>, rssi);
        QFETCH(int, glyph);
        QCOMPARE(signalGlyph(rssi), glyph);
    }
};

QTEST_GUILESS_MAIN(TestBoxRules)
#include "tst_BoxRules.moc"
