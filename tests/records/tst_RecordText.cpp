// The one-pass decoder of answers (records/RecordText.h) against the decoder of parsed
// objects (QJsonDocument, then recordFromJson): the same record or the same type error
// for every text, and never a record for a text Qt's parser refuses.
#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "records/LSResponse.h"
#include "records/RecordText.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "support/SameRecord.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compact form, so two objects compare byte for byte whatever their whitespace; QJsonObject keeps
// its keys sorted, so the order of members in the text does not matter either.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// What a list query sees of an answer: the text of what was thrown, or the envelope and the record.
template <typename Record> struct Outcome {
    // Left empty when no exception was thrown.
    QString error;
    QByteArray envelope;
    std::optional<Record> record;
};

// Removes from the object every key named in the record's field table except the NotSent fields,
// which stay, so the result is the envelope compared with what the one-pass reader keeps as rest.
// The object is taken by value, so the caller's copy is not changed.
template <typename Record> QByteArray envelopeOf(QJsonObject object)
{
    const auto removeSent = [&](const auto &field) {
        if (field.rule != JsonRule::NotSent)
            object.remove(field.jsonKey);
    };
    // std::apply unpacks the tuple of field descriptors, and the fold calls removeSent once for
    // each of them.
    std::apply([&](const auto &...field) { (removeSent(field), ...); }, Record::fields());
    return compact(object);
}

// Checks both decoders on `json` for Record; `onePass` whether the new reader takes the text
// itself (false: it leaves the text to Qt's parser).
template <typename Record> void compareDecoders(const QByteArray &json, bool onePass)
{
    QJsonParseError parseError;
    // Qt's parse is the reference: its verdict decides whether the one-pass reader may have read
    // the text at all.
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const std::optional<AnswerText<Record>> read = readAnswerText<Record>(json);
    // A row marked onePass has to be read, and any other row has to be declined, so both
    // directions are checked.
    QCOMPARE(read.has_value(), onePass);
    // A text that Qt refuses, or whose top level is not an object, must never give a record from
    // the one-pass reader.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        QVERIFY2(!read, "a text Qt's parser refuses was read");
        return;
    }
    // A declined text leaves nothing of the one-pass reader to compare.
    if (!read)
        return;

    QCOMPARE(compact(read->rest), envelopeOf<Record>(document.object()));

    std::optional<Record> expected;
    QString expectedError;
    try {
        // Only JsonTypeError is caught; its message is what the one-pass reader's error has to
        // repeat.
        expected = Record::fromJson(document.object());
    } catch (const JsonTypeError &error) {
        expectedError = QString::fromUtf8(error.what());
    }
    if (const auto *error = std::get_if<JsonTypeError>(&read->record)) {
        // If the parsed path succeeded, expectedError is empty and this comparison fails, because
        // the one-pass reader reported an error that the other path never raised.
        QCOMPARE(QString::fromUtf8(error->what()), expectedError);
    } else {
        // The one-pass reader gave a record, so the parsed path must have given one too, and the
        // two must be the same.
        QVERIFY2(expected.has_value(), qPrintable(u"expected the error: "_s + expectedError));
        QVERIFY(sameRecord(std::get<Record>(read->record), *expected));
    }
}

// Keyed by each row's record column, so a row has to name one of these four records.
const QHash<QString, std::function<void(const QByteArray &, bool)>> &comparisons()
{
    static const QHash<QString, std::function<void(const QByteArray &, bool)>> all{
        {u"LS"_s, compareDecoders<LSResponse>},
        {u"Wohnung"_s, compareDecoders<WohnungResponse>},
        {u"Zaehler"_s, compareDecoders<ZaehlerResponse>},
        {u"Zaehlerwert"_s, compareDecoders<ZaehlerWertResponse>},
    };
    return all;
}

// The answer as ServiceAnswer decodes it and RecordAnswer does: the same errors (with Qt's
// wording of a malformed text), the same envelope, the same record or type error.
template <typename Record> void compareAnswers(const HttpResult &result)
{
    // The old path: ServiceAnswer checks the answer, and the record is then decoded from the whole
    // object.
    Outcome<Record> before;
    try {
        const ServiceAnswer answer = ServiceAnswer::decode(result);
        before.envelope = envelopeOf<Record>(answer.object());
        before.record = Record::fromJson(answer.object());
    } catch (const std::exception &error) {
        before.error = QString::fromUtf8(error.what());
    }
    Outcome<Record> after;
    try {
        // The new path decodes the record together with the answer.
        const auto answer = RecordAnswer<Record>::decode(result);
        after.envelope = envelopeOf<Record>(answer.object());
        after.record = answer.record();
    } catch (const std::exception &error) {
        after.error = QString::fromUtf8(error.what());
    }
    // Same message, or both empty, whether the failure came from the answer itself or from the
    // record.
    QCOMPARE(after.error, before.error);
    QCOMPARE(after.envelope, before.envelope);
    QCOMPARE(after.record.has_value(), before.record.has_value());
    // When neither record exists, the has_value comparison above already covers it.
    QVERIFY(!after.record || sameRecord(*after.record, *before.record));
}

const QHash<QString, std::function<void(const HttpResult &)>> &answerComparisons()
{
    static const QHash<QString, std::function<void(const HttpResult &)>> all{
        {u"LS"_s, compareAnswers<LSResponse>},
        {u"Wohnung"_s, compareAnswers<WohnungResponse>},
        {u"Zaehler"_s, compareAnswers<ZaehlerResponse>},
        {u"Zaehlerwert"_s, compareAnswers<ZaehlerWertResponse>},
    };
    return all;
}

// Every LS field with a value of the right kind, used as a first element that decodes.
const QByteArray fullProperty = R"({"AbrBis": "31.12.2024", "AbrVon": "01.01.2024", "Ident": "LS-7", "Nr": "1007",
    "Ort": "Kassel", "PLZ": "34117", "Strasse": "Am Markt 3", "HatBoxDP": true, "HatZaehlerLS": false})";

// Wraps the members in a one-element Zaehler list: meter("\"Eichjahr\": 12") gives {"Zaehler":
// [{"Eichjahr": 12}]}.
QByteArray meter(const QByteArray &members)
{
    return R"({"Zaehler": [{)" + members + "}]}";
}

// depth opening brackets and then depth closing ones as the value of x: nested(2) gives {"LS": [],
// "x": [[]]}.
QByteArray nested(int depth)
{
    return R"({"LS": [], "x": )" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

} // namespace

class RecordTextTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsParsedObject_data();
    void sameAsParsedObject();
    void listQueryAnswerSameAsBefore_data();
    void listQueryAnswerSameAsBefore();
};

void RecordTextTest::sameAsParsedObject_data()
{
    // The record's name selects the decoder pair in comparisons() and answerComparisons().
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    // Whether the one-pass reader has to take the text itself (true) or leave it to Qt's parser
    // (false).
    QTest::addColumn<bool>("onePass");

    // kinds and the service's own answers
    QTest::newRow("property list") << u"LS"_s << QByteArray(R"({"bSuccess": true, "LS": [)" + fullProperty + ", {}]}")
                                   << true;
    QTest::newRow("empty list, whitespace around") << u"LS"_s << QByteArray(" \r\n\t{ \"LS\" : [ ] } \n") << true;
    QTest::newRow("text for a number") << u"LS"_s << QByteArray(R"({"LS": [{"Nr": 918273645}]})") << true;
    QTest::newRow("text for a boolean") << u"LS"_s << QByteArray(R"({"LS": [{"HatBoxDP": "true"}]})") << true;
    QTest::newRow("object for a text") << u"LS"_s << QByteArray(R"({"LS": [{"Ort": {"a": [1]}}]})") << true;
    QTest::newRow("list for a text") << u"Wohnung"_s << QByteArray(R"({"wohnung": [{"Ort": ["Kassel"]}]})") << true;
    QTest::newRow("element a text") << u"LS"_s << QByteArray(R"({"LS": [{}, "LS-7"]})") << true;
    QTest::newRow("element null") << u"LS"_s << QByteArray(R"({"LS": [null]})") << true;
    QTest::newRow("list an object") << u"LS"_s << QByteArray(R"({"LS": {"Nr": "1"}})") << true;
    QTest::newRow("list a number") << u"LS"_s << QByteArray(R"({"LS": 3})") << true;
    // The other Wohnung rows use the lower-case key, so this capitalised one is only another
    // envelope member.
    QTest::newRow("key in other case") << u"Wohnung"_s << QByteArray(R"({"Wohnung": []})") << true;

    // nulls and absent keys
    QTest::newRow("list missing") << u"LS"_s << QByteArray(R"({"bSuccess": true})") << true;
    QTest::newRow("list null") << u"LS"_s << QByteArray(R"({"LS": null})") << true;
    QTest::newRow("every field null") << u"LS"_s
                                      << QByteArray(R"({"LS": [{"AbrBis": null, "Nr": null, "HatBoxDP": null}]})")
                                      << true;
    QTest::newRow("fallbacks") << u"Wohnung"_s << QByteArray(R"({"wohnung": [{"Lage": null}, {}, {"Lage": ""}]})")
                               << true;
    QTest::newRow("meter fallbacks") << u"Zaehler"_s << meter(R"("Alt": null, "Raum": null)") << true;
    QTest::newRow("required value missing")
        << u"Zaehlerwert"_s << QByteArray(R"({"Zaehlerwert": [{"Datum": "x"}]})") << true;
    QTest::newRow("required value null") << u"Zaehlerwert"_s << QByteArray(R"({"Zaehlerwert": [{"Wert": null}]})")
                                         << true;
    QTest::newRow("unsent field sent") << u"LS"_s << QByteArray(R"({"LS": [{"status": 5}], "info": "over1000"})")
                                       << true;
    // An empty key is an ordinary key, both inside an element and in the envelope.
    QTest::newRow("empty key") << u"LS"_s << QByteArray(R"({"LS": [{"": 1}], "": null})") << true;

    // numbers: integer fields take whole numbers within 64 bits, however written
    const std::pair<const char *, bool> integers[] = {
        {"12", true},
        {"-3", true},
        {"0", true},
        {"-0", true},
        {"-0.0", true},
        {"12.0", true},
        {"1.2e1", true},
        {"1.2E+1", true},
        {"120e-1", true},
        {"12.5", true},
        {"0.1", true},
        {"9223372036854775807", true},
        {"9223372036854775808", true},
        {"-9223372036854775808", true},
        {"-9223372036854775809", true},
        {"9223372036854775807.0", true},
        {"18446744073709551616", true},
        {"123456789012345678901234567890", true},
        {"1e30", true},
        {"5e-324", true},
        {"1e308", true},
        {"1e-400", false}, // Qt refuses an underflow
        {"1e400", false},  // and an overflow
        {"0e400", true},
        {"1.", false}, // Qt's parser takes these; the service never writes them
        {"1.e5", false},
        {"01", false},
        {"-", false},
        {"+1", false},
        {".5", false},
        {"NaN", false},
    };
    // Each number gives three rows: as the integer field Eichjahr, as the decimal field kWert, and
    // as an envelope member. All three share its onePass flag.
    for (const auto &[number, onePass] : integers) {
        QTest::addRow("integer %s", number) << u"Zaehler"_s << meter(R"("Eichjahr": )" + QByteArray(number)) << onePass;
        QTest::addRow("decimal %s", number) << u"Zaehler"_s << meter(R"("kWert": )" + QByteArray(number)) << onePass;
        // Qt keeps a whole number as an integer, also one written with a fraction or beyond
        // 64 bits that rounds to one (-9223372036854775809): the envelope keeps it exactly
        QTest::addRow("envelope %s", number)
            << u"LS"_s << QByteArray(R"({"LS": [], "iValue": )") + number + "}" << onePass;
    }
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the envelope has to
    // keep the integer itself.
    QTest::newRow("number in the envelope, beyond double")
        << u"LS"_s << QByteArray(R"({"iValue": 9007199254740993, "LS": []})") << true;
    // Compact output writes 12.50 as 12.5, on both sides alike.
    QTest::newRow("fraction in the envelope") << u"LS"_s << QByteArray(R"({"sValue": 12.50, "LS": []})") << true;

    // escapes and text beyond ASCII
    QTest::newRow("escapes") << u"LS"_s
                             << QByteArray(R"({"LS": [{"Ort": "a\"b\\c\/d\b\f\n\r\te", "Nr": "\u0031\u00e9\u20AC"}]})")
                             << true;
    QTest::newRow("UTF-8") << u"LS"_s << QByteArray(R"({"LS": [{"Ort": "Mönchengladbach", "Strasse": "€ 😀"}]})")
                           << true;
    QTest::newRow("surrogate pair") << u"LS"_s << QByteArray(R"({"LS": [{"Ort": "\ud83d\ude00"}]})") << true;
    QTest::newRow("lone surrogate") << u"LS"_s << QByteArray(R"({"LS": [{"Ort": "\ud800x"}]})") << true;
    QTest::newRow("escaped NUL") << u"LS"_s << QByteArray(R"({"LS": [{"Ort": "a\u0000b"}]})") << true;
    QTest::newRow("escaped key") << u"LS"_s << QByteArray(R"({"L\u0053": [{"N\u0072": "5", "\u00e4": 1}]})") << true;
    QTest::newRow("key beyond ASCII") << u"LS"_s << QByteArray(R"({"LS": [], "Größe": 1})") << true;
    QTest::newRow("noncharacter") << u"LS"_s << QByteArray("{\"LS\": [{\"Ort\": \"\xEF\xBF\xBF\"}]}") << true;
    // From here on the one-pass reader must decline: bad escapes, raw control characters, and
    // invalid or cut UTF-8 are left for Qt to refuse.
    QTest::newRow("unknown escape") << u"LS"_s << QByteArray(R"({"LS": [{"Ort": "\x"}]})") << false;
    QTest::newRow("raw tab in a text") << u"LS"_s << QByteArray("{\"LS\": [{\"Ort\": \"a\tb\"}]}") << false;
    QTest::newRow("raw NUL in a text") << u"LS"_s << QByteArray("{\"LS\": [{\"Ort\": \"a\0b\"}]}", 21) << false;
    QTest::newRow("short unicode escape") << u"LS"_s << QByteArray(R"({"LS": [{"Ort": "\u12"}]})") << false;
    QTest::newRow("broken UTF-8") << u"LS"_s << QByteArray("{\"LS\": [{\"Ort\": \"\xC3\x28\"}]}") << false;
    QTest::newRow("overlong UTF-8") << u"LS"_s << QByteArray("{\"LS\": [{\"Ort\": \"\xC0\xAF\"}]}") << false;
    QTest::newRow("surrogate in UTF-8") << u"LS"_s << QByteArray("{\"LS\": [{\"Ort\": \"\xED\xA0\x80\"}]}") << false;
    QTest::newRow("beyond U+10FFFF") << u"LS"_s << QByteArray("{\"LS\": [{\"Ort\": \"\xF4\x90\x80\x80\"}]}") << false;
    QTest::newRow("cut UTF-8") << u"LS"_s << QByteArray("{\"LS\": [{\"Ort\": \"\xE2\x82\"}]}") << false;

    // errors in lists: the first element that fails, the first field in table order
    QTest::newRow("second element fails")
        << u"LS"_s << QByteArray(R"({"LS": [)" + fullProperty + R"(, {"PLZ": 1}]})") << true;
    // Both PLZ and Nr have the wrong kind; the error named belongs to the field that comes first
    // in the record's table, not the one that comes first in the text.
    QTest::newRow("table order, not text order") << u"LS"_s << QByteArray(R"({"LS": [{"PLZ": 1, "Nr": 2}]})") << true;
    QTest::newRow("first failing element counts")
        << u"LS"_s << QByteArray(R"({"LS": [{}, {"Ort": 1}, "x", {"Nr": true}]})") << true;
    // A type error found early does not end the reading: the syntax fault that follows still makes
    // the reader decline.
    QTest::newRow("element error, then a broken text")
        << u"LS"_s << QByteArray(R"({"LS": [{"Nr": 1}, {"Nr": "2"]})") << false;
    // After an element's error the reader still has to read the rest of the text and keep it in
    // the envelope.
    QTest::newRow("element error, then an unknown member")
        << u"LS"_s << QByteArray(R"({"LS": [{"Nr": 1}], "x": [1, {}]})") << true;
    QTest::newRow("nested list fails") << u"Zaehler"_s << QByteArray(R"({"Zaehler": [{}, {}, {"Nr": 1.5}]})") << true;

    // duplicate keys: the last counts
    QTest::newRow("list twice, last empty") << u"LS"_s << QByteArray(R"({"LS": [{"Nr": 1}], "LS": []})") << true;
    QTest::newRow("list twice, last null") << u"LS"_s << QByteArray(R"({"LS": [], "LS": null})") << true;
    QTest::newRow("list twice, first failing, last null")
        << u"LS"_s << QByteArray(R"({"LS": [{"Nr": 1}], "LS": null})") << true;
    QTest::newRow("list twice, first failing") << u"LS"_s << QByteArray(R"({"LS": [{"Nr": 1}], "LS": [{}]})") << true;
    QTest::newRow("field twice, last right") << u"LS"_s << QByteArray(R"({"LS": [{"Nr": 5, "Nr": "7"}]})") << true;
    QTest::newRow("field twice, last wrong") << u"LS"_s << QByteArray(R"({"LS": [{"Nr": "7", "Nr": 5}]})") << true;
    QTest::newRow("field twice, last null")
        << u"Wohnung"_s << QByteArray(R"({"wohnung": [{"Lage": "a", "Lage": null}]})") << true;
    // The envelope has to keep bSuccess true and an a of 2, the last value of each.
    QTest::newRow("envelope twice") << u"LS"_s
                                    << QByteArray(
                                           R"({"bSuccess": false, "LS": [], "bSuccess": true, "x": {"a": 1, "a": 2}})")
                                    << true;

    // malformed texts
    QTest::newRow("empty") << u"LS"_s << QByteArray("") << false;
    QTest::newRow("only whitespace") << u"LS"_s << QByteArray(" \n") << false;
    QTest::newRow("a list at the top") << u"LS"_s << QByteArray(R"([{"LS": []}])") << false;
    QTest::newRow("a text at the top") << u"LS"_s << QByteArray(R"("LS")") << false;
    QTest::newRow("cut") << u"LS"_s << QByteArray(R"({"LS": [)") << false;
    QTest::newRow("cut in a key") << u"LS"_s << QByteArray(R"({"L)") << false;
    QTest::newRow("comma after the last member") << u"LS"_s << QByteArray(R"({"LS": [],})") << false;
    QTest::newRow("comma after the last element") << u"LS"_s << QByteArray(R"({"LS": [{},]})") << false;
    QTest::newRow("comma first") << u"LS"_s << QByteArray(R"({"LS": [,{}]})") << false;
    QTest::newRow("missing colon") << u"LS"_s << QByteArray(R"({"LS" []})") << false;
    QTest::newRow("missing comma") << u"LS"_s << QByteArray(R"({"LS": [] "x": 1})") << false;
    QTest::newRow("garbage after") << u"LS"_s << QByteArray(R"({"LS": []} x)") << false;
    QTest::newRow("second object after") << u"LS"_s << QByteArray(R"({"LS": []}{})") << false;
    QTest::newRow("single quotes") << u"LS"_s << QByteArray(R"({'LS': []})") << false;
    QTest::newRow("cut literal") << u"LS"_s << QByteArray(R"({"LS": [], "x": tru})") << false;
    QTest::newRow("literal in capitals") << u"LS"_s << QByteArray(R"({"LS": [], "x": True})") << false;
    QTest::newRow("key not a text") << u"LS"_s << QByteArray(R"({LS: []})") << false;
    QTest::newRow("byte order mark") << u"LS"_s << QByteArray("\xEF\xBB\xBF{\"LS\": []}") << true;
    QTest::newRow("byte order mark alone") << u"LS"_s << QByteArray("\xEF\xBB\xBF") << false;
    // Depth decides who reads: 200 levels are read in one pass, while 600 and 2000 are declined
    // and left to Qt.
    QTest::newRow("nested 200 deep") << u"LS"_s << nested(200) << true;
    QTest::newRow("nested 600 deep (left to Qt)") << u"LS"_s << nested(600) << false;
    QTest::newRow("nested 2000 deep") << u"LS"_s << nested(2000) << false;
}

void RecordTextTest::sameAsParsedObject()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(bool, onePass);

    // The row's record name picks the matching template instance.
    comparisons().value(record)(json, onePass);
}

void RecordTextTest::listQueryAnswerSameAsBefore_data()
{
    // Both tests use the same rows; the onePass column goes unused in the answer comparison.
    sameAsParsedObject_data();
}

void RecordTextTest::listQueryAnswerSameAsBefore()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);

    // A successful status with no error text runs the body through both decoders.
    answerComparisons().value(record)(HttpResult{200, json, QString()});
    // Stops after a failure, so the second comparison does not add its own messages to it.
    if (QTest::currentTestFailed())
        return;
    // The same body with status 0 and a connection error must make both paths fail or succeed in
    // the same way.
    answerComparisons().value(record)(HttpResult{0, json, u"Connection refused"_s});
}

// Runs as a console program, with no GUI application.
QTEST_GUILESS_MAIN(RecordTextTest)
#include "tst_RecordText.moc"
