/*
 * Tests the decoders of the box's answers and the rows built from them. zaehlerBoxModelFromJson
 * turns an array of meter objects into entries and throws JsonTypeError when a field has the wrong
 * JSON kind. scanStatusTypModelFromJson feeds getZaehlerTyp, which turns type counts into
 * labelled, coloured rows. boxAnswerOrderedObject feeds getHerstellerData, which must keep the
 * object's key order, and herstellerDataFromJson has to give the same rows in one pass.
 * shortTypToLongTyp maps type codes to display names.
 */
#include "records/HerstellerData.h"
#include "records/ScanStatusModel.h"
#include "records/TypData.h"
#include "records/ZaehlerBoxModel.h"
#include "records/ZaehlerTypCodes.h"

#include <QTest>

// The box's answer records: the strict kinds of their fields, and the chart rows.
class TestBoxRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void meterEntry_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected"); // the decoded fields, or "error"

        // Expected text joins number, manufacturer, type, signal, note, value and date with |,
        // with - for an absent field: S "123", P -71 and W 12.5 give 123|-|-|-71|-|12.5|-.
        QTest::newRow("number, signal, value")
            << QByteArray(R"([{"S":"123","P":-71,"W":12.5}])") << "123|-|-|-71|-|12.5|-";
        QTest::newRow("every field")
            << QByteArray(R"([{"S":"1","H":"Qundis","T":"01","P":-80,"X":"Flur","W":3,"Z":"01.02.2026"}])")
            << "1|Qundis|01|-80|Flur|3|01.02.2026";
        QTest::newRow("nulls are absent")
            << QByteArray(R"([{"S":null,"H":null,"T":null,"P":null,"X":null,"W":null,"Z":null}])") << "-|-|-|-|-|-|-";
        // QString::number prints 12.0 as 12, so both rows expect 12; they only show that a number
        // written without a fraction is accepted for the value.
        QTest::newRow("value 12 is 12.0") << QByteArray(R"([{"W":12}])") << "-|-|-|-|-|12|-";
        QTest::newRow("value 12.0") << QByteArray(R"([{"W":12.0}])") << "-|-|-|-|-|12|-";
        QTest::newRow("white space around") << QByteArray(" [{\"S\":\"9\"}] ") << "9|-|-|-|-|-|-";
        // The signal must be a whole number; a fraction or a text is a type error, just as a
        // number is where a text is expected.
        QTest::newRow("signal -71.5") << QByteArray(R"([{"P":-71.5}])") << "error";
        QTest::newRow("signal as text") << QByteArray(R"([{"P":"-71"}])") << "error";
        QTest::newRow("number as integer") << QByteArray(R"([{"S":123}])") << "error";
        QTest::newRow("value as text") << QByteArray(R"([{"W":"12,5"}])") << "error";
        QTest::newRow("note as boolean") << QByteArray(R"([{"X":true}])") << "error";
        // The answer has to be an array in which every element is an object.
        QTest::newRow("an object, not an array") << QByteArray(R"({"S":"1"})") << "error";
        QTest::newRow("an element that is no object") << QByteArray(R"([{"S":"1"},2])") << "error";
        // Cut JSON also throws JsonTypeError, not some other exception.
        QTest::newRow("not JSON") << QByteArray("[{\"S\":\"1\"") << "error";
    }

    void meterEntry()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        // QVERIFY_THROWS_EXCEPTION checks only the exception's type, not its message.
        if (expected == QLatin1StringView("error")) {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, zaehlerBoxModelFromJson(answer));
            return;
        }
        const ZaehlerBoxList list = zaehlerBoxModelFromJson(answer);
        QCOMPARE(list.size(), 1);
        const ZaehlerBoxModel &entry = *list.first();
        // Turns an absent text field into the - used in the expected strings.
        const auto text = [](const std::optional<QString> &value) { return value.value_or(QStringLiteral("-")); };
        const QString fields =
            QStringList{text(entry.nr),      text(entry.hersteller),
                        text(entry.typ),     entry.rssi ? QString::number(*entry.rssi) : QStringLiteral("-"),
                        text(entry.hinweis), entry.wert ? QString::number(*entry.wert) : QStringLiteral("-"),
                        text(entry.datum)}
                .join(u'|');
        QCOMPARE(fields, expected);
        // A freshly decoded entry is never marked as saved.
        QCOMPARE(entry.saved, false);
    }

    void entriesKeepArrayOrder()
    {
        const ZaehlerBoxList list = zaehlerBoxModelFromJson(R"([{"S":"3"},{"S":"1"},{"S":"2"}])");
        QStringList numbers;
        for (const ZaehlerBoxEntry &entry : list)
            numbers << *entry->nr;
        QCOMPARE(numbers, (QStringList{"3", "1", "2"}));
        // An empty array decodes to an empty list, not to an error.
        QVERIFY(zaehlerBoxModelFromJson("[]").isEmpty());
    }

    void typeRows_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::addColumn<QList<quint32>>("colours");

        // Code 01 appears twice. Its row stays first and shows the later count, 4, so a repeated
        // code replaces the earlier count; adding them would have given 7.
        QTest::newRow("a repeated code keeps its place, takes the later count")
            << QByteArray(R"([{"T":"01","N":3},{"T":"20","N":5},{"T":"01","N":4}])")
            << QStringList{"WWZ (4)", "HKV-E-E (5)"} << QList<qint64>{4, 5} << QList<quint32>{0xFFEF9A9A, 0xFFFFF59D};
        // A code with a colour but an empty name gives a label that starts with a space.
        QTest::newRow("code 04 has a colour but no name") << QByteArray(R"([{"T":"04","N":2}])") << QStringList{" (2)"}
                                                          << QList<qint64>{2} << QList<quint32>{0xFF90CAF9};
        // Code 99 has no name; code 50 has a name but is expected to be white as well.
        QTest::newRow("unknown code is white")
            << QByteArray(R"([{"T":"99","N":1},{"T":"50","N":6}])") << QStringList{" (1)", "Rauchmelder (6)"}
            << QList<qint64>{1, 6} << QList<quint32>{0xFFFFFFFF, 0xFFFFFFFF};
        QTest::newRow("heat meters") << QByteArray(R"([{"T":"10","N":1},{"T":"11","N":2},{"T":"00","N":7}])")
                                     << QStringList{"WMZ (KWh) (1)", "WMZ (MWh) (2)", "Wartend (7)"}
                                     << QList<qint64>{1, 2, 7} << QList<quint32>{0xFFFF5722, 0xFFFF6E40, 0xFFBDBDBD};
        // An empty array gives no rows.
        QTest::newRow("empty") << QByteArray("[]") << QStringList{} << QList<qint64>{} << QList<quint32>{};
    }

    void typeRows()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, labels);
        QFETCH(QList<qint64>, counts);
        QFETCH(QList<quint32>, colours);
        // getZaehlerTyp takes the optional list the decoder returns.
        const QList<TypData> rows = getZaehlerTyp(scanStatusTypModelFromJson(answer));
        QStringList gotLabels;
        QList<qint64> gotCounts;
        QList<quint32> gotColours;
        for (const TypData &row : rows) {
            gotLabels << row.typ;
            gotCounts << row.anzahl;
            // rgba includes alpha, so the expected values need their opaque FF byte.
            gotColours << row.color.rgba();
        }
        QCOMPARE(gotLabels, labels);
        QCOMPARE(gotCounts, counts);
        QCOMPARE(gotColours, colours);
        // An absent list gives no rows.
        QVERIFY(getZaehlerTyp(std::nullopt).isEmpty());
    }

    void typeCountKinds_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The count must be an integer, the code must be a text, and the answer must be an array;
        // any other kind throws.
        QTest::newRow("count as text") << QByteArray(R"([{"T":"01","N":"3"}])");
        QTest::newRow("count 2.5") << QByteArray(R"([{"T":"01","N":2.5}])");
        QTest::newRow("code as number") << QByteArray(R"([{"T":1,"N":3}])");
        QTest::newRow("an object") << QByteArray(R"({"T":"01","N":3})");
    }

    void typeCountKinds()
    {
        QFETCH(QByteArray, answer);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, scanStatusTypModelFromJson(answer));
    }

    void manufacturerRows_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("labels"); // empty with "error" for a decoding error

        // The expected labels follow the answer's key order, which is not alphabetical, so a
        // reader that sorted the keys would fail here.
        QTest::newRow("the object's order, not sorted") << QByteArray(R"({"Techem":2,"Qundis":7,"Brunata":1})")
                                                        << QStringList{"Techem (2)", "Qundis (7)", "Brunata (1)"};
        QTest::newRow("two, as sent") << QByteArray(R"({"Qundis":7,"Techem":2})")
                                      << QStringList{"Qundis (7)", "Techem (2)"};
        // Escaped quotes, braces, brackets and commas inside keys must not be taken as structure
        // by the ordered reader; the labels show the keys unescaped.
        QTest::newRow("keys with escapes and nesting-like text")
            << QByteArray(" {\"A \\\"b\\\" }\":1, \"Z{[,]}\":2, \"ÄÖÜ\":3 } ")
            << QStringList{"A \"b\" } (1)", "Z{[,]} (2)", "ÄÖÜ (3)"};
        QTest::newRow("a whole number written 3.0") << QByteArray(R"({"Q":3.0})") << QStringList{"Q (3)"};
        // Names are copied into labels as they are, so a %1 or %2 in a name is never replaced.
        QTest::newRow("a % in a name stays as sent")
            << QByteArray(R"({"Tech%1em":7,"%2":1})") << QStringList{"Tech%1em (7)", "%2 (1)"};
        // The repeated Q keeps the first position but takes the last count, 3.
        QTest::newRow("a repeated name keeps its place and takes the last count")
            << QByteArray(R"({"Q":1,"T":2,"Q":3})") << QStringList{"Q (3)", "T (2)"};
        QTest::newRow("a negative count") << QByteArray(R"({"Q":-2})") << QStringList{"Q (-2)"};
        QTest::newRow("white space everywhere")
            << QByteArray(" \n{ \"Q\" :\t1 ,\r\n\"T\":2 }\n ") << QStringList{"Q (1)", "T (2)"};
        // Rows from here on expect a decoding error for text that strict JSON refuses, except the
        // empty object, which gives no rows.
        QTest::newRow("a comma before the end") << QByteArray(R"({"Q":1,})") << QStringList{"error"};
        QTest::newRow("a leading zero") << QByteArray(R"({"Q":01})") << QStringList{"error"};
        QTest::newRow("text after the object") << QByteArray(R"({"Q":1} x)") << QStringList{"error"};
        // A count too large for 64 bits is an error, not a rounded value.
        QTest::newRow("a count past 64 bits") << QByteArray(R"({"Q":123456789012345678901})") << QStringList{"error"};
        QTest::newRow("a name that is not UTF-8") << QByteArray("{\"Q\xff\":1}") << QStringList{"error"};
        QTest::newRow("empty") << QByteArray("{}") << QStringList{};
        QTest::newRow("count 2.5") << QByteArray(R"({"Q":2.5})") << QStringList{"error"};
        QTest::newRow("count as text") << QByteArray(R"({"Q":"2"})") << QStringList{"error"};
        QTest::newRow("count null") << QByteArray(R"({"Q":null})") << QStringList{"error"};
        QTest::newRow("an array") << QByteArray(R"([{"Q":2}])") << QStringList{"error"};
    }

    void manufacturerRows()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, labels);
        // "error" is used as a marker, not as a label.
        if (labels == QStringList{"error"}) {
            // Both readers must throw for the same texts.
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, getHerstellerData(boxAnswerOrderedObject(answer)));
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, herstellerDataFromJson(answer));
            return;
        }
        QStringList got;
        for (const HerstellerData &row : getHerstellerData(boxAnswerOrderedObject(answer)))
            got << row.hersteller;
        QCOMPARE(got, labels);
        // The one-pass reader of the link gives the very same rows.
        QCOMPARE(herstellerDataFromJson(answer), getHerstellerData(boxAnswerOrderedObject(answer)));
        // An absent object gives no rows.
        QVERIFY(getHerstellerData(std::nullopt).isEmpty());
    }

    void typeNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // Codes without a name map to an empty string: 04, 05, a code of only one character, and
        // the empty code.
        const QList<std::pair<const char *, const char *>> table{{"00", "Wartend"},   {"01", "WWZ"},
                                                                 {"02", "KWZ"},       {"10", "WMZ (KWh)"},
                                                                 {"11", "WMZ (MWh)"}, {"20", "HKV-E-E"},
                                                                 {"21", "HKV-E-E-R"}, {"22", "HKV-E-P"},
                                                                 {"23", "HKV-E-P-R"}, {"50", "Rauchmelder"},
                                                                 {"04", ""},          {"05", ""},
                                                                 {"1", ""},           {"", ""}};
        for (const auto &[code, name] : table)
            QTest::newRow(code) << QString::fromLatin1(code) << QString::fromLatin1(name);
    }

    void typeNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        // Each code in the table must map to exactly its listed name.
        QCOMPARE(shortTypToLongTyp(code), name);
    }
};

// Runs as a console program, with no GUI application.
QTEST_GUILESS_MAIN(TestBoxRecords)
#include "tst_BoxRecords.moc"
