#pragma once

#include "records/JsonTypeError.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

// The JSON of one box answer. Answers end with white space (the closing space
// of the assembled answer), which JSON allows around its value.
// Each throws JsonTypeError when the text is not JSON or not of the asked form.
QJsonValue boxAnswerJson(QByteArrayView answer); // an array or an object
QJsonArray boxAnswerArray(QByteArrayView answer);
QJsonObject boxAnswerObject(QByteArrayView answer);

// A JSON object with its keys in the order of the text (QJsonObject sorts them).
// A repeated key keeps its first place.
using OrderedJsonObject = QList<std::pair<QString, QJsonValue>>;
OrderedJsonObject boxAnswerOrderedObject(QByteArrayView answer);

// Each element of the answer's array, an object, decoded by Record::fromJson.
template <typename Record> QList<Record> boxAnswerRecords(QByteArrayView answer)
{
    const QJsonArray array = boxAnswerArray(answer);
    QList<Record> records;
    records.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        const QString path = QStringLiteral("[%1]").arg(i);
        if (!element.isObject())
            throw JsonTypeError(path, QStringLiteral("object"), QStringLiteral("another JSON value"));
        try {
            records.append(Record::fromJson(element.toObject()));
        } catch (const JsonTypeError &error) {
            throw error.inside(path);
        }
    }
    return records;
}
