#include "LoggedRequest.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// The end (one past the closing quote) of the JSON string that starts at position start.
qsizetype stringEnd(const QByteArray &text, qsizetype start)
{
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        if (text.at(i) == '\\')
            ++i;
        else if (text.at(i) == '"')
            return i + 1;
    }
    return text.size();
}
} // namespace

QJsonObject LoggedRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

QStringList LoggedRequest::keys() const
{
    if (!QJsonDocument::fromJson(body).isObject())
        return {};
    // The body is valid JSON: a string at nesting depth 1 that follows "{" or "," is a key.
    QStringList keys;
    int depth = 0;
    char previous = 0;
    for (qsizetype i = 0; i < body.size();) {
        const char c = body.at(i);
        if (c == '"') {
            const qsizetype end = stringEnd(body, i);
            if (depth == 1 && (previous == '{' || previous == ','))
                keys.append(QJsonDocument::fromJson('[' + body.mid(i, end - i) + ']').array().at(0).toString());
            previous = '"';
            i = end;
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        if (!QChar::isSpace(uchar(c)))
            previous = c;
        ++i;
    }
    return keys;
}
