// The rows of the property, apartment and meter lists: what each row shows and how
// a header tap sorts the rows. Qt's model tester watches every model while it changes.
#include "support/ListModelRules.h"
#include "utilities/DecimalText.h"
#include "views/liegenschaften/model/LSListModel.h"
#include "views/wohnungen/model/WohnungListModel.h"
#include "views/zaehler/model/ZaehlerListModel.h"

#include <QSignalSpy>
#include <QTest>

// QTest::addColumn needs a registered metatype, so ZaehlerModel can serve as a data column.
Q_DECLARE_METATYPE(ZaehlerModel)

namespace {

// Gives every property the same postcode and city, and the billing period of 2025 unless given.
// Note that abrBis is passed before abrVon in the constructor call.
LSModel propertyRecord(const QString &nr, const QString &strasse, std::optional<QString> abrVon = "01.01.2025",
                       std::optional<QString> abrBis = "31.12.2025")
{
    return LSModel(abrBis, abrVon, "LS-" + nr, nr, "Teststadt", "12345", strasse, false, 0, false);
}

WohnungModel apartmentRecord(std::optional<qint64> nr, const QString &lage, std::optional<QString> nutzer)
{
    // An apartment without a number gets "W-0" as its first argument.
    return WohnungModel("W-" + QString::number(nr.value_or(0)), nr, lage, {}, {}, {}, 0, nutzer);
}

ZaehlerModel meterRecord(double neu, std::optional<qint64> nr = 1, std::optional<QString> raum = "Bad",
                         std::optional<QString> datum = "01.01.2025")
{
    return ZaehlerModel(0.0, 2020, "Z-1", "HKV", "W-1", false, 1.0, neu, nr, raum, "Heizkostenverteiler", "HKV-1",
                        datum, 0);
}

QString shown(const QAbstractListModel &model, const QByteArray &role)
{
    // The first row's text for the role, or an empty string when the model has no rows, because
    // QStringList::value returns a default value out of range.
    return column(model, role).value(0);
}

} // namespace

class TestListModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decimalText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("a whole number keeps one decimal") << 12.0 << "12,0";
        QTest::newRow("twelve and a half") << 12.5 << "12,5";
        // The shortest text that reads back to the same double, so binary rounding shows: 0.1 +
        // 0.2 keeps all its digits.
        QTest::newRow("shortest form") << 0.1 + 0.2 << "0,30000000000000004";
        QTest::newRow("no exponent for large numbers") << 1e21 << "1000000000000000000000,0";
        QTest::newRow("no exponent for small numbers") << 0.0000001 << "0,0000001";
        QTest::newRow("negative") << -1.0 << "-1,0";
    }

    void decimalText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(::decimalText(value), text);
    }

    void meterCardTexts_data()
    {
        QTest::addColumn<ZaehlerModel>("record");
        QTest::addColumn<bool>("rounded");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QString>("text");
        // Rounded to three decimals, 3.14159 becomes "3,142". Unrounded, it keeps every digit.
        QTest::newRow("apartment meter: rounded") << meterRecord(3.14159) << true << QByteArray("wert") << "3,142";
        QTest::newRow("property meter: unrounded") << meterRecord(3.14159) << false << QByteArray("wert") << "3,14159";
        QTest::newRow("a whole value") << meterRecord(12) << true << QByteArray("wert") << "12,0";
        QTest::newRow("room") << meterRecord(1) << true << QByteArray("raum") << "Raum: Bad";
        // An empty room and a missing running number both show "---", while a missing date shows
        // "Null".
        QTest::newRow("empty room") << meterRecord(1, 1, "") << true << QByteArray("raum") << "Raum: ---";
        QTest::newRow("running number") << meterRecord(1, 7) << true << QByteArray("lfdNr") << "Lfd.Nr. 7";
        QTest::newRow("no running number")
            << meterRecord(1, std::nullopt) << true << QByteArray("lfdNr") << "Lfd.Nr. ---";
        QTest::newRow("no date") << meterRecord(1, 1, "Bad", std::nullopt) << true << QByteArray("datum") << "Null";
    }

    void meterCardTexts()
    {
        QFETCH(ZaehlerModel, record);
        QFETCH(bool, rounded);
        QFETCH(QByteArray, role);
        QFETCH(QString, text);
        ZaehlerListModel rows;
        // The tester is attached before setList, so the reset of the list is checked as well.
        ModelRules rules(&rows);
        // The second argument chooses the rounded form for the value role.
        rows.setList({record}, rounded);
        QCOMPARE(shown(rows, role), text);
    }

    void propertyRows()
    {
        LSListModel rows;
        ModelRules rules(&rows);
        LSModel done = propertyRecord("100", "Teststraße 1");
        // Status 1 marks the property as completed, and the other row stays "false".
        done.status = 1;
        rows.setList({done, propertyRecord("200", "Weg 2", std::nullopt, std::nullopt)});
        // Progress texts are keyed by property number. "200" has none and shows an empty text.
        rows.setProgressTexts({{"100", "1 von 2 gelesen"}});
        QCOMPARE(column(rows, "progress"), (QStringList{"1 von 2 gelesen", ""}));
        QCOMPARE(column(rows, "plzOrt"), (QStringList{"12345 Teststadt", "12345 Teststadt"}));
        // A property without a billing period still shows the separator " - ".
        QCOMPARE(column(rows, "zeitraum"), (QStringList{"01.01.2025 - 31.12.2025", " - "}));
        QCOMPARE(column(rows, "completed"), (QStringList{"true", "false"}));
        QCOMPARE(rows.get(0).value("nr").toString(), QString("100"));
        QCOMPARE(rows.toList().size(), 2);
    }

    // Each tap sorts ascending on a new column, otherwise the other way round; the
    // header's indicator always shows the direction the rows are in.
    void propertyHeaderTaps_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("ascending");

        QTest::newRow("no tap: the order of the answer")
            << QList<int>{} << QStringList{"20", "3", "100", "Ä1", "a1"} << false;
        // By character codes, "100" < "20" < "3" as texts, digits come before letters, and "a1"
        // comes before "Ä1".
        QTest::newRow("number, ascending by character codes")
            << QList<int>{1} << QStringList{"100", "20", "3", "a1", "Ä1"} << true;
        QTest::newRow("number twice: descending")
            << QList<int>{1, 1} << QStringList{"Ä1", "a1", "3", "20", "100"} << false;
        // Address is a new column, so it sorts ascending: "Am Markt" (3), then "Bahnhofstraße 10"
        // (100) before "Bahnhofstraße 4" (20) character by character, then "ahornweg" (a1), then
        // "Ölweg" (Ä1).
        QTest::newRow("number twice, then address: ascending")
            << QList<int>{1, 1, 0} << QStringList{"3", "100", "20", "a1", "Ä1"} << true;
        // Address is new after number, so ascending; the second address tap reverses it.
        QTest::newRow("number, address, address: descending")
            << QList<int>{1, 0, 0} << QStringList{"Ä1", "a1", "20", "100", "3"} << false;
        QTest::newRow("address first: ascending") << QList<int>{0} << QStringList{"3", "100", "20", "a1", "Ä1"} << true;
    }

    void propertyHeaderTaps()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, numbers);
        QFETCH(bool, ascending);
        // Streets: upper case before lower case, umlauts after every plain letter.
        const QList<LSModel> answer{propertyRecord("20", "Bahnhofstraße 4"), propertyRecord("3", "Am Markt 1"),
                                    propertyRecord("100", "Bahnhofstraße 10"), propertyRecord("Ä1", "Ölweg 2"),
                                    propertyRecord("a1", "ahornweg 3")};
        LSListModel rows;
        ModelRules rules(&rows);
        rows.setList(answer);
        for (int tap : taps)
            rows.sortBy(tap);
        QCOMPARE(column(rows, "nr"), numbers);
        QCOMPARE(rows.sortAscending(), ascending);
        // Without a tap the sort column reads 0.
        QCOMPARE(rows.sortColumn(), taps.isEmpty() ? 0 : taps.last());
        // The answer's own order is no sort: no header marks it.
        QCOMPARE(rows.sorted(), !taps.isEmpty());

        // A new list comes in the answer's order with the sort state at its start.
        rows.setList(answer);
        QCOMPARE(column(rows, "nr"), (QStringList{"20", "3", "100", "Ä1", "a1"}));
        QCOMPARE(rows.sortColumn(), 0);
        QVERIFY(!rows.sortAscending());
        QVERIFY(!rows.sorted());
    }

    void apartmentHeaderTaps_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("taps");
        QTest::addColumn<QStringList>("numbers");

        // Sorted as numbers, the apartment without a number comes first and 2 precedes 10.
        QTest::newRow("Nr.: numerically") << 0 << 1 << QStringList{"", "2", "10", "11"};
        QTest::newRow("Nr. twice: descending") << 0 << 2 << QStringList{"11", "10", "2", ""};
        // Positions sort as texts, "1. OG" < "2. OG" < "EG" < "UG", which gives 10, 2, 11 and the
        // unnumbered one.
        QTest::newRow("Lage: as texts") << 1 << 1 << QStringList{"10", "2", "11", ""};
        // The missing occupant sorts as the text "Null": Becker, Meier, Null, Zander.
        QTest::newRow("Aktueller Nutzer: no occupant as \"Null\"") << 2 << 1 << QStringList{"2", "", "11", "10"};
        QTest::newRow("Aktueller Nutzer, descending") << 2 << 2 << QStringList{"10", "11", "", "2"};
    }

    void apartmentHeaderTaps()
    {
        QFETCH(int, column);
        QFETCH(int, taps);
        QFETCH(QStringList, numbers);
        WohnungListModel rows;
        ModelRules rules(&rows);
        rows.setList({apartmentRecord(10, "1. OG", "Zander"), apartmentRecord(2, "2. OG", "Becker"),
                      apartmentRecord(11, "EG", std::nullopt), apartmentRecord(std::nullopt, "UG", "Meier")});
        // The qualified ::column reaches the namespace helper, which the parameter named column
        // hides.
        QCOMPARE(::column(rows, "nutzer"), (QStringList{"Zander", "Becker", "Null", "Meier"}));
        // Tapping the same column again reverses the order, so two taps give descending rows.
        for (int tap = 0; tap < taps; ++tap)
            rows.sortBy(column);
        QCOMPARE(::column(rows, "nr"), numbers);
    }
};

QTEST_GUILESS_MAIN(TestListModels)
#include "tst_ListModels.moc"
