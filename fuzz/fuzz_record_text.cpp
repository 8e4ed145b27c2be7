// Arbitrary bytes as the text of a list answer, read by the one-pass decoder (records/
// RecordText.h) and by Qt's parser with recordFromJson. The one-pass decoder must refuse
// every text Qt's parser refuses and, where it reads one, give the same envelope and the
// same record or the same type error; any difference aborts. (A text it leaves to Qt's
// parser is decoded the old way in the app, so that case cannot differ.)
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/RecordText.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"

#include "../tests/support/SameRecord.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void disagree(const char *what)
{
    std::fprintf(stderr, "The one-pass decoder and Qt's parser disagree: %s\n", what);
    std::abort();
}

template <typename Record> void compare(QByteArrayView text, const std::optional<QJsonObject> &parsed)
{
    const std::optional<AnswerText<Record>> read = readAnswerText<Record>(text);
    if (!read)
        return;
    if (!parsed)
        disagree("it read a text Qt's parser refuses");
    QJsonObject envelope = *parsed;
    const auto removeSent = [&](const auto &field) {
        if (field.rule != JsonRule::NotSent)
            envelope.remove(field.jsonKey);
    };
    std::apply([&](const auto &...field) { (removeSent(field), ...); }, Record::fields());
    if (QJsonDocument(read->rest).toJson() != QJsonDocument(envelope).toJson())
        disagree("the envelope differs");
    try {
        const Record expected = Record::fromJson(*parsed);
        const Record *record = std::get_if<Record>(&read->record);
        if (!record)
            disagree("it gave a type error for a record");
        if (!sameRecord(*record, expected))
            disagree("the record differs");
    } catch (const JsonTypeError &expected) {
        const JsonTypeError *error = std::get_if<JsonTypeError>(&read->record);
        if (!error)
            disagree("it gave a record for a type error");
        if (std::strcmp(error->what(), expected.what()) != 0)
            disagree("the type error differs");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto text = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    std::optional<QJsonObject> parsed;
    if (error.error == QJsonParseError::NoError && document.isObject())
        parsed = document.object();
    compare<LSResponse>(text, parsed);
    compare<WohnungResponse>(text, parsed);
    compare<ZaehlerResponse>(text, parsed);
    compare<LSZaehlerResponse>(text, parsed);
    compare<ZaehlerWertResponse>(text, parsed);
    return 0;
}
