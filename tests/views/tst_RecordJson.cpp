/*
 * Checks the JSON decoders of the record types against answers written out in the tests. A field
 * of the wrong kind must throw JsonTypeError, naming the field's path and both kinds but never its
 * value, and absent or null fields must give the defaults the expected models spell out. Every
 * test turns a literal into an object with parse, then hands it to a record's fromJson. The tables
 * of failing answers choose their decoder by record name through decoders(), so one test body
 * serves every record type.
 */
#include "records/AccountModel.h"
#include "records/DatenpunktResponse.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"

#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject parse(const QByteArray &json)
{
    // A literal that does not parse, or whose top level is not an object, stops the whole run with
    // qFatal, because that is a broken test and not a decoder failure.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("test JSON does not parse: %s", json.constData());
    return document.object();
}

// Every decoder by the name of its record, for the tables of failing answers.
const QHash<QString, std::function<void(const QJsonObject &)>> &decoders()
{
    // The map is built once, on the first call. Each lambda throws away the decoded record, since
    // the failing tests care only about the exception. The names in the tables must match these
    // keys exactly: for an unknown name, value() returns an empty std::function, and calling it
    // throws std::bad_function_call, not JsonTypeError.
    static const QHash<QString, std::function<void(const QJsonObject &)>> all{
        {u"LSResponse"_s, [](const QJsonObject &json) { LSResponse::fromJson(json); }},
        {u"WohnungResponse"_s, [](const QJsonObject &json) { WohnungResponse::fromJson(json); }},
        {u"ZaehlerResponse"_s, [](const QJsonObject &json) { ZaehlerResponse::fromJson(json); }},
        {u"LSZaehlerResponse"_s, [](const QJsonObject &json) { LSZaehlerResponse::fromJson(json); }},
        {u"ZaehlerWertResponse"_s, [](const QJsonObject &json) { ZaehlerWertResponse::fromJson(json); }},
        {u"AccountModel"_s, [](const QJsonObject &json) { AccountModel::fromJson(json); }},
        {u"DatenpunktResponse"_s, [](const QJsonObject &json) { DatenpunktResponse::fromJson(json); }},
    };
    return all;
}

// A property with every field set, spliced into list literals so that a broken record can sit
// beside a good one.
const QByteArray fullProperty = R"({"AbrBis": "31.12.2024", "AbrVon": "01.01.2024", "Ident": "LS-7",
    "Nr": "1007", "Ort": "Kassel", "PLZ": "34117", "Strasse": "Am Markt 3", "HatBoxDP": true,
    "HatZaehlerLS": false})";

} // namespace

class RecordJsonTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt's test mode points standard paths at test locations, away from the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void wrongTypesFailTheWholeRecord_data();
    void wrongTypesFailTheWholeRecord();
    void errorsNamePathAndKindsNeverTheValue_data();
    void errorsNamePathAndKindsNeverTheValue();

    void decodesProperties();
    void emptyListDecodes();
    void integerFieldsAcceptWholeNumbersOnly_data();
    void integerFieldsAcceptWholeNumbersOnly();
    void apartmentDefaults_data();
    void apartmentDefaults();
    void meterDefaults();
    void meterFields();
    void propertyMetersComeFromTheirOwnKey();
    void readingValues();
    void accountKeepsItsFields();
    void dataPoints();
};

void RecordJsonTest::wrongTypesFailTheWholeRecord_data()
{
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QByteArray>("json");
    // The expected path has the form Key[index].Field, with the key spelled as in the answer.
    QTest::addColumn<QString>("path");

    QTest::newRow("property number as JSON number")
        << u"LSResponse"_s << QByteArray(R"({"LS": [{"Nr": 12}]})") << u"LS[0].Nr"_s;
    // The first record decodes fine, but the second one's error still fails the whole answer, and
    // the path names index 1.
    QTest::newRow("second property broken, first fine")
        << u"LSResponse"_s << QByteArray(R"({"LS": [)" + fullProperty + R"(, {"PLZ": 34117}]})") << u"LS[1].PLZ"_s;
    QTest::newRow("list element is not an object")
        << u"LSResponse"_s << QByteArray(R"({"LS": [{}, "LS-7"]})") << u"LS[1]"_s;
    // Keys are case-sensitive: "ls" does not count as "LS", so the list is reported missing.
    QTest::newRow("list missing") << u"LSResponse"_s << QByteArray(R"({"ls": []})") << u"LS"_s;
    QTest::newRow("list null") << u"LSResponse"_s << QByteArray(R"({"LS": null})") << u"LS"_s;
    // A null list and an object both fail at the list key itself, before any element is read.
    QTest::newRow("list is an object") << u"LSResponse"_s << QByteArray(R"({"LS": {}})") << u"LS"_s;
    QTest::newRow("boolean as text") << u"LSResponse"_s << QByteArray(R"({"LS": [{"HatBoxDP": "true"}]})")
                                     << u"LS[0].HatBoxDP"_s;
    // The apartment list is read from lower-case "wohnung". The capitalised key is treated as
    // missing.
    QTest::newRow("apartments under capitalised key")
        << u"WohnungResponse"_s << QByteArray(R"({"Wohnung": []})") << u"wohnung"_s;
    QTest::newRow("apartment number as text")
        << u"WohnungResponse"_s << QByteArray(R"({"wohnung": [{"Nr": "4"}]})") << u"wohnung[0].Nr"_s;
    QTest::newRow("apartment position as number")
        << u"WohnungResponse"_s << QByteArray(R"({"wohnung": [{"Lage": 2}]})") << u"wohnung[0].Lage"_s;
    QTest::newRow("meter room as number")
        << u"ZaehlerResponse"_s << QByteArray(R"({"Zaehler": [{"Raum": 3}]})") << u"Zaehler[0].Raum"_s;
    // A text with a decimal comma is not accepted as a number.
    QTest::newRow("meter value as text with comma")
        << u"ZaehlerResponse"_s << QByteArray(R"({"Zaehler": [{"Alt": "1,5"}]})") << u"Zaehler[0].Alt"_s;
    QTest::newRow("meter import flag as number")
        << u"ZaehlerResponse"_s << QByteArray(R"({"Zaehler": [{"Import": 1}]})") << u"Zaehler[0].Import"_s;
    // Property meters are read only from "ZaehlerLS". "Zaehler" alone leaves the list missing.
    QTest::newRow("property meters under the apartment key")
        << u"LSZaehlerResponse"_s << QByteArray(R"({"Zaehler": []})") << u"ZaehlerLS"_s;
    QTest::newRow("reading without value")
        << u"ZaehlerWertResponse"_s << QByteArray(R"({"Zaehlerwert": [{"Datum": "01.02.2024"}]})")
        << u"Zaehlerwert[0].Wert"_s;
    // The reading value is required: an absent value and a null one fail at the same path.
    QTest::newRow("reading value null") << u"ZaehlerWertResponse"_s
                                        << QByteArray(R"({"Zaehlerwert": [{"Wert": null}]})")
                                        << u"Zaehlerwert[0].Wert"_s;
    QTest::newRow("reading value as text")
        << u"ZaehlerWertResponse"_s << QByteArray(R"({"Zaehlerwert": [{"Wert": "7"}]})") << u"Zaehlerwert[0].Wert"_s;
    // EMail and IstAdmin are not among the account model's fields, yet a wrong kind there still
    // fails decoding.
    QTest::newRow("account e-mail as number (not kept)")
        << u"AccountModel"_s << QByteArray(R"({"Name": "Berg", "EMail": 42})") << u"EMail"_s;
    QTest::newRow("account admin flag as text (not kept)")
        << u"AccountModel"_s << QByteArray(R"({"IstAdmin": "nein"})") << u"IstAdmin"_s;
    QTest::newRow("account role as number") << u"AccountModel"_s << QByteArray(R"({"IstMieter": 0})") << u"IstMieter"_s;
    QTest::newRow("data points missing") << u"DatenpunktResponse"_s << QByteArray(R"({})") << u"Datenpunkte"_s;
    QTest::newRow("data point port as number")
        << u"DatenpunktResponse"_s << QByteArray(R"({"Datenpunkte": [{"Port": 22}]})") << u"Datenpunkte[0].Port"_s;
}

void RecordJsonTest::wrongTypesFailTheWholeRecord()
{
    QFETCH(QString, decoder);
    QFETCH(QByteArray, json);
    QFETCH(QString, path);

    try {
        decoders().value(decoder)(parse(json));
        // Reached only when no exception was thrown. An exception of another type leaves the try
        // block and fails the test as an error.
        QFAIL("decoding succeeded");
    } catch (const JsonTypeError &error) {
        QCOMPARE(error.path(), path);
    }
}

void RecordJsonTest::errorsNamePathAndKindsNeverTheValue_data()
{
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("secret"); // a piece of the value that must not appear

    // Messages follow "JSON type error at <path>: expected <kind>, found <kind>". The kinds seen
    // here are text, number, list, object and boolean.
    QTest::newRow("number for a text") << u"LSResponse"_s << QByteArray(R"({"LS": [{"Nr": 918273645}]})")
                                       << u"JSON type error at LS[0].Nr: expected text, found number"_s
                                       << QByteArray("918273645");
    QTest::newRow("list for a text") << u"WohnungResponse"_s << QByteArray(R"({"wohnung": [{"Ort": ["Kassel"]}]})")
                                     << u"JSON type error at wohnung[0].Ort: expected text, found list"_s
                                     << QByteArray("Kassel");
    QTest::newRow("account name as object")
        << u"AccountModel"_s << QByteArray(R"({"Name": {"Vorname": "Erika", "Nachname": "Mustermann"}})")
        << u"JSON type error at Name: expected text, found object"_s << QByteArray("Mustermann");
    QTest::newRow("password as number") << u"DatenpunktResponse"_s
                                        << QByteArray(R"({"Datenpunkte": [{"FTPPass": 918273645}]})")
                                        << u"JSON type error at Datenpunkte[0].FTPPass: expected text, found number"_s
                                        << QByteArray("918273645");
    QTest::newRow("user as boolean") << u"DatenpunktResponse"_s << QByteArray(R"({"Datenpunkte": [{"FTPUser": true}]})")
                                     << u"JSON type error at Datenpunkte[0].FTPUser: expected text, found boolean"_s
                                     << QByteArray("true");
    // Even when the whole list has the wrong kind, the nested values inside it must not appear in
    // the message.
    QTest::newRow("data points as object, not list")
        << u"DatenpunktResponse"_s << QByteArray(R"({"Datenpunkte": {"FTPUser": "ls7", "FTPPass": "geheim-0815"}})")
        << u"JSON type error at Datenpunkte: expected list, found object"_s << QByteArray("geheim-0815");
    QTest::newRow("list element a text") << u"ZaehlerWertResponse"_s
                                         << QByteArray(R"({"Zaehlerwert": ["31.12.2024;12,5"]})")
                                         << u"JSON type error at Zaehlerwert[0]: expected object, found text"_s
                                         << QByteArray("12,5");
}

void RecordJsonTest::errorsNamePathAndKindsNeverTheValue()
{
    QFETCH(QString, decoder);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QFETCH(QByteArray, secret);

    try {
        decoders().value(decoder)(parse(json));
        QFAIL("decoding succeeded");
    } catch (const JsonTypeError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
        // The exact comparison already fixes the message; this check states the rule directly for
        // the value piece of each row.
        QVERIFY(!QByteArray(error.what()).contains(secret));
    }
}

void RecordJsonTest::decodesProperties()
{
    const LSResponse response = LSResponse::fromJson(parse(R"({"LS": [)" + fullProperty + R"(, {}]})"));
    // The arguments run in the order of the JSON keys, AbrBis before AbrVon. The 0 is the status,
    // which the answer leaves out.
    const LSModel full(u"31.12.2024"_s, u"01.01.2024"_s, u"LS-7"_s, u"1007"_s, u"Kassel"_s, u"34117"_s, u"Am Markt 3"_s,
                       true, 0, false);
    LSModel empty;
    // A decoded empty object has status 0, so the expected default model is given that status.
    empty.status = 0;
    // An answer without "info" gives an empty info text.
    QCOMPARE(response, LSResponse(QList<LSModel>{full, empty}, u""_s));
}

void RecordJsonTest::emptyListDecodes()
{
    const LSResponse properties = LSResponse::fromJson(parse(R"({"LS": []})"));
    QCOMPARE(properties.ls, QList<LSModel>());
    QCOMPARE(properties.info, u""_s);
    QCOMPARE(WohnungResponse::fromJson(parse(R"({"wohnung": []})")).info, u""_s);
    // An "info" in the answer is not taken over: the decoded info stays empty.
    QCOMPARE(ZaehlerWertResponse::fromJson(parse(R"({"Zaehlerwert": [], "info": "over1000"})")).info, u""_s);
    QCOMPARE(DatenpunktResponse::fromJson(parse(R"({"Datenpunkte": []})")).dp, QList<DatenpunktModel>());
}

void RecordJsonTest::integerFieldsAcceptWholeNumbersOnly_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<std::optional<qint64>>("expected"); // nullopt: a type error

    QTest::newRow("12") << QByteArray("12") << std::optional<qint64>(12);
    QTest::newRow("negative") << QByteArray("-3") << std::optional<qint64>(-3);
    // 12.0 is accepted because parsing gives the same number as 12.
    QTest::newRow("12.0, same number after parsing") << QByteArray("12.0") << std::optional<qint64>(12);
    // The largest qint64 must decode exactly, and the row below shows that one more must fail.
    QTest::newRow("largest 64-bit") << QByteArray("9223372036854775807")
                                    << std::optional<qint64>(std::numeric_limits<qint64>::max());
    QTest::newRow("12.5") << QByteArray("12.5") << std::optional<qint64>();
    QTest::newRow("0.1") << QByteArray("0.1") << std::optional<qint64>();
    QTest::newRow("beyond 64 bits") << QByteArray("9223372036854775808") << std::optional<qint64>();
    // 1e30 is a whole number but outside qint64, so it is a type error like a fraction.
    QTest::newRow("1e30") << QByteArray("1e30") << std::optional<qint64>();
}

void RecordJsonTest::integerFieldsAcceptWholeNumbersOnly()
{
    QFETCH(QByteArray, number);
    QFETCH(std::optional<qint64>, expected);

    // The number text is spliced in as it is, so the decoder sees exactly what the JSON parser
    // makes of it.
    const QJsonObject json = parse(R"({"Zaehler": [{"Eichjahr": )" + number + "}]}");
    if (expected) {
        QCOMPARE(ZaehlerResponse::fromJson(json).zaehler->at(0).eichjahr, expected);
    } else {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ZaehlerResponse::fromJson(json));
    }
}

void RecordJsonTest::apartmentDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<WohnungModel>("expected");

    // An absent position becomes "-", while the other fields stay empty and status is 0.
    QTest::newRow("everything absent") << QByteArray("{}") << WohnungModel({}, {}, u"-"_s, {}, {}, {}, 0, {});
    QTest::newRow("position null, others null")
        << QByteArray(R"({"Ident": null, "Nr": null, "Lage": null, "NutzerAktuell": null})")
        << WohnungModel({}, {}, u"-"_s, {}, {}, {}, 0, {});
    // "Status": 1 in the answer still yields status 0 in the model.
    QTest::newRow("all given") << QByteArray(
                                      R"({"Ident": "W-1", "Nr": 4, "Lage": "EG links", "Ort": "Kassel", "PLZ": "34117",
                         "Strasse": "Am Markt 3", "NutzerAktuell": "Meier", "Status": 1})")
                               << WohnungModel(u"W-1"_s, 4, u"EG links"_s, u"Kassel"_s, u"34117"_s, u"Am Markt 3"_s, 0,
                                               u"Meier"_s);
    // Only an absent or null position becomes "-". An empty text is kept as it is.
    QTest::newRow("empty position stays empty")
        << QByteArray(R"({"Lage": ""})") << WohnungModel({}, {}, u""_s, {}, {}, {}, 0, {});
}

void RecordJsonTest::apartmentDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(WohnungModel, expected);

    const WohnungResponse response = WohnungResponse::fromJson(parse(R"({"wohnung": [)" + json + "]}"));
    QCOMPARE(response.wohnung, QList<WohnungModel>{expected});
}

void RecordJsonTest::meterDefaults()
{
    const ZaehlerResponse absent = ZaehlerResponse::fromJson(parse(R"({"Zaehler": [{}]})"));
    // The defaults: numeric values become 0.0, room and last reading date become "---", and the
    // rest stay empty.
    const ZaehlerModel defaults(0.0, {}, {}, {}, {}, {}, 0.0, 0.0, {}, u"---"_s, {}, {}, u"---"_s, 0);
    QCOMPARE(absent.zaehler->at(0), defaults);

    // Explicit nulls give the same model as absent keys.
    const ZaehlerResponse nulls = ZaehlerResponse::fromJson(parse(
        R"({"Zaehler": [{"Alt": null, "kWert": null, "LetzterZaehlerWert": null, "Raum": null,
                         "AblesungLetzte": null}]})"));
    QCOMPARE(nulls.zaehler->at(0), defaults);
}

void RecordJsonTest::meterFields()
{
    // "kWert" and "KWert" are distinct keys. Only the lower-case one is read, so the text under
    // the other raises no type error.
    const ZaehlerResponse response = ZaehlerResponse::fromJson(parse(
        R"({"Zaehler": [{"Alt": 12, "Eichjahr": 2021, "Ident": "Z-9", "IdentTyp": "T-2", "IdentWohnung": "W-1",
                         "Import": false, "kWert": 1.25, "KWert": "ignored", "LetzterZaehlerWert": 15.5, "Nr": 3,
                         "Raum": "Bad", "Typ": "Wasser kalt", "ZNr": "4711", "AblesungLetzte": "03.02.2024"}]})"));
    const ZaehlerModel expected(12.0, 2021, u"Z-9"_s, u"T-2"_s, u"W-1"_s, false, 1.25, 15.5, 3, u"Bad"_s,
                                u"Wasser kalt"_s, u"4711"_s, u"03.02.2024"_s, 0);
    QCOMPARE(response, ZaehlerResponse(QList<ZaehlerModel>{expected}, u""_s));
}

void RecordJsonTest::propertyMetersComeFromTheirOwnKey()
{
    const LSZaehlerResponse response =
        LSZaehlerResponse::fromJson(parse(R"({"ZaehlerLS": [{"Ident": "Z-1"}], "Zaehler": "not read"})"));
    QCOMPARE(response.zaehler->size(), 1);
    QCOMPARE(response.zaehler->at(0).ident, u"Z-1"_s);
    QCOMPARE(response.info, u""_s);
}

void RecordJsonTest::readingValues()
{
    const ZaehlerWertResponse response = ZaehlerWertResponse::fromJson(
        parse(R"({"Zaehlerwert": [{"Datum": "05.02.2024", "Wert": 7}, {"Wert": -1.5}]})"));
    // The date is optional, giving nullopt when absent. Negative values are accepted.
    QCOMPARE(response.zwList, (QList<ZaehlerWertModel>{{u"05.02.2024"_s, 7.0}, {std::nullopt, -1.5}}));
}

void RecordJsonTest::accountKeepsItsFields()
{
    const AccountModel account = AccountModel::fromJson(parse(
        R"({"Anrede": "Frau", "Name": "Berg", "Vorname": "Anna", "Strasse": "Am Markt 3", "Ort": "Kassel",
            "PLZ": "34117", "EMail": "a@example.org", "Telefon": null, "Fax": "", "FirmaKuerzel": "TS",
            "IstAdmin": false, "IstVerwalter": null, "IstFirmaAdmin": true,
            "IstMieter": false, "IstAbleser": true, "KannAblesen": true})"));
    // Keys outside the model's eight fields, including the null Telefon and the empty Fax, are
    // accepted and dropped.
    QCOMPARE(account, AccountModel(u"Berg"_s, u"Anna"_s, u"Am Markt 3"_s, u"Kassel"_s, u"34117"_s, false, true, true));
    // An empty object decodes to the default account, so none of its fields is required.
    QCOMPARE(AccountModel::fromJson({}), AccountModel());
}

void RecordJsonTest::dataPoints()
{
    const DatenpunktResponse response = DatenpunktResponse::fromJson(parse(
        R"({"Datenpunkte": [{"Adapter": "Techem CSV", "FTPPass": "geheim", "FTPPfad": "/in", "FTPUser": "ls7",
                             "Filter": "*.csv", "Host": "upload.example.org", "Ident": "DP-1", "Port": "22"}]})"));
    // The port is kept as the text "22". A numeric port fails, as the type-error table shows.
    QCOMPARE(response.dp,
             QList<DatenpunktModel>{DatenpunktModel(u"Techem CSV"_s, u"geheim"_s, u"/in"_s, u"ls7"_s, u"*.csv"_s,
                                                    u"upload.example.org"_s, u"DP-1"_s, u"22"_s)});
}

QTEST_GUILESS_MAIN(RecordJsonTest)
#include "tst_RecordJson.moc"
