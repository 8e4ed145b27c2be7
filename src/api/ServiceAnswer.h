#pragma once

#include "api/HttpClient.h"
#include "records/RecordText.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

// The decoded answer of the reading service: a JSON object carrying some of
// "bSuccess", "sMessage", "sValue", "iValue" beside the call's own payload.
class ServiceAnswer
{
public:
    // Throws ServiceError when the request failed on the way or the body is
    // not a JSON object.
    static ServiceAnswer decode(const HttpResult &result);

    int statusCode() const { return m_statusCode; }
    bool statusIsOk() const { return m_statusCode == 200 || m_statusCode == 201; }
    const QJsonObject &object() const { return m_object; }

    // "bSuccess", which must be a boolean; throws ServiceError otherwise.
    bool success() const;
    // "bSuccess" when it is true, false for anything else.
    bool succeeded() const;
    // "sMessage"; a null text when absent or not a text.
    QString message() const;
    // "sValue" when it is present and not null.
    std::optional<QString> value() const;
    // "iValue" when it is an integer.
    std::optional<qint64> code() const;

protected:
    ServiceAnswer() = default;
    ServiceAnswer(int statusCode, QJsonObject object) : m_statusCode(statusCode), m_object(std::move(object)) {}

private:
    int m_statusCode = 0;
    QJsonObject m_object;
};

// An answer that carries a record (a list under its key) beside the envelope, both read
// from the text in one pass (RecordText.h); object() then holds the envelope's members but
// not the record's. A text that pass does not take is decoded as ServiceAnswer::decode
// does, with the same errors, and the record from its object.
template <typename Record> class RecordAnswer : public ServiceAnswer
{
public:
    static RecordAnswer decode(const HttpResult &result);

    // The record; throws its JsonTypeError when the answer does not fit it.
    Record record() const;

private:
    explicit RecordAnswer(ServiceAnswer answer) : ServiceAnswer(std::move(answer)) {}
    RecordAnswer(int statusCode, AnswerText<Record> read)
        : ServiceAnswer(statusCode, std::move(read.rest)), m_read(std::move(read.record))
    {
    }

    std::optional<std::variant<Record, JsonTypeError>> m_read; // none: record() decodes object()
};

template <typename Record> RecordAnswer<Record> RecordAnswer<Record>::decode(const HttpResult &result)
{
    std::optional<AnswerText<Record>> read;
    if (!result.failed())
        read = readAnswerText<Record>(result.body);
    if (!read)
        return RecordAnswer(ServiceAnswer::decode(result));
    return RecordAnswer(result.statusCode, std::move(*read));
}

template <typename Record> Record RecordAnswer<Record>::record() const
{
    if (!m_read)
        return Record::fromJson(object());
    if (const auto *error = std::get_if<JsonTypeError>(&*m_read))
        throw *error;
    return std::get<Record>(*m_read);
}
