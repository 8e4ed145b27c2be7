/*
 * Parses an answer's bytes as JSON and throws JsonTypeError on bad syntax or the wrong top-level
 * kind. boxAnswerOrderedObject first lets boxAnswerObject accept the text, then walks that same
 * text with ObjectKeyScanner to learn the keys in written order, and pairs each key with its value
 * from the parsed object.
 */
#include "records/BoxAnswerJson.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

namespace {

QJsonDocument parse(QByteArrayView answer)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonTypeError(QStringLiteral("answer"), QStringLiteral("JSON"), error.errorString());
    return document;
}

} // namespace

QJsonValue boxAnswerJson(QByteArrayView answer)
{
    const QJsonDocument document = parse(answer);
    // Any document that is not an array is returned as an object.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QJsonArray boxAnswerArray(QByteArrayView answer)
{
    const QJsonDocument document = parse(answer);
    if (!document.isArray())
        throw JsonTypeError(QStringLiteral("answer"), QStringLiteral("array"), QStringLiteral("object"));
    return document.array();
}

QJsonObject boxAnswerObject(QByteArrayView answer)
{
    const QJsonDocument document = parse(answer);
    if (!document.isObject())
        throw JsonTypeError(QStringLiteral("answer"), QStringLiteral("object"), QStringLiteral("array"));
    return document.object();
}

namespace {

// Reads the top-level keys of a JSON object text that QJsonDocument has already
// accepted, so the text is well formed and only needs to be walked.
class ObjectKeyScanner
{
public:
    explicit ObjectKeyScanner(QByteArrayView text) : m_text(text) {}

    QStringList keys()
    {
        QStringList keys;
        QSet<QString> seen;
        skipSpace();
        // The first byte after leading space is '{', since boxAnswerObject accepted this text as
        // an object first.
        ++m_pos; // '{'
        for (;;) {
            skipSpace();
            // After '{' or ',' comes either a key or the closing '}'.
            if (at() != '"')
                return keys; // '}'
            const QString key = readString();
            // A repeated key appears once, at its first position: {"a":1,"b":2,"a":3} gives a, b.
            if (!seen.contains(key)) {
                seen.insert(key);
                keys.append(key);
            }
            skipSpace();
            ++m_pos; // ':'
            skipValue();
            if (at() == ',')
                ++m_pos;
        }
    }

private:
    char at() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    void skipSpace()
    {
        while (at() == ' ' || at() == '\t' || at() == '\n' || at() == '\r')
            ++m_pos;
    }

    // The string at the position, unescaped by the JSON parser itself.
    QString readString()
    {
        const qsizetype start = m_pos;
        skipString();
        const QByteArray token = '[' + m_text.sliced(start, m_pos - start).toByteArray() + ']';
        return QJsonDocument::fromJson(token).array().at(0).toString();
    }

    void skipString()
    {
        ++m_pos; // opening quote
        while (at() != '"') {
            // A backslash skips the escaped character, so \" does not end the string.
            if (at() == '\\')
                ++m_pos;
            ++m_pos;
        }
        ++m_pos; // closing quote
    }

    // Moves to the ',' or '}' that ends the value at the position.
    void skipValue()
    {
        // Commas and closing brackets end the value only at depth 0: in {"k":[1,2],"m":3} the
        // comma inside the array passes at depth 1.
        int depth = 0;
        for (;;) {
            const char c = at();
            if (c == '"') {
                // Strings are skipped whole, so brackets or commas inside them are not counted.
                skipString();
                continue;
            }
            if ((c == ',' || c == '}' || c == ']') && depth == 0)
                return;
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++m_pos;
        }
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

} // namespace

OrderedJsonObject boxAnswerOrderedObject(QByteArrayView answer)
{
    const QJsonObject object = boxAnswerObject(answer);
    OrderedJsonObject ordered;
    for (const QString &key : ObjectKeyScanner(answer).keys())
        ordered.append({key, object.value(key)});
    return ordered;
}
