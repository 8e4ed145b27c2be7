#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// Type rules for the flat JSON objects the service receives and the records of its data file.
enum class JsonType { Text, Integer, Number, Boolean, Object, Array };

struct FieldRule {
    QString key;
    JsonType type;
    bool required = true;
    bool nullable = false; // null is accepted (and treated like an absent value)
};

enum class UnknownKeys { Refuse, Allow };

// True when the value is a JSON number without a fractional part.
bool isJsonInteger(const QJsonValue &value);
bool hasJsonType(const QJsonValue &value, JsonType type);

// Checks the object against the rules; returns "" when it fits, otherwise a German
// message naming the first offending key ("Pflichtfeld "LSNr" fehlt.").
QString checkFields(const QJsonObject &object, const QList<FieldRule> &rules, UnknownKeys unknownKeys);
