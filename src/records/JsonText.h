#pragma once

#include "records/JsonKinds.h"

#include <QByteArrayView>
#include <QJsonValue>
#include <QString>

// A JSON number as Qt's parser keeps it: as an integer when its value is whole and within
// 64 bits (12, 12.0, 1.2e1 and -0.0 alike), else as a double.
struct JsonNumber {
    bool isInteger = false;
    qint64 integer = 0;
    double value = 0; // the double of `integer` for an integer, as QJsonValue::toDouble() gives it
};

// Reads a JSON text front to back in one pass, for decoders that build their values while
// they read (RecordText.h). It takes strict JSON (RFC 8259) with an object at the top, and
// throws NotTaken at anything else: at a malformed text, and also at the liberties Qt's parser
// allows (a control character or an unknown escape in a text, "1.", a number Qt refuses
// as out of range, nesting deeper than 256). Its caller then reads the text with
// QJsonDocument, which takes the decision and words the error; so the results never
// differ from Qt's, the stricter reading only costs that second read, and the service's
// answers (plain JSON) never need it. Duplicate keys are the caller's: Qt keeps the last.
class JsonText
{
public:
    struct NotTaken {
    };

    // The text, which may start with a UTF-8 byte order mark as Qt's parser allows.
    explicit JsonText(QByteArrayView text);

    // The key of an object's member: the text itself when it has no escape, else decoded.
    class Key
    {
    public:
        // `name` is ASCII, as every key of the record tables is.
        bool operator==(QLatin1StringView name) const;
        QString toString() const;

    private:
        friend class JsonText;
        QByteArrayView m_plain;
        QString m_decoded;
        bool m_escaped = false;
    };

    // Steps into the object or list at the cursor.
    void enterObject();
    void enterList();
    // The next member's key, leaving the cursor at its value; false at the object's end,
    // which it steps over. `first` for the first call after enterObject.
    bool nextMember(Key &key, bool first);
    // Whether a next element follows, leaving the cursor at it; false at the list's end.
    bool nextElement(bool first);

    // The kind of the value at the cursor, which the calls below read and step over.
    JsonKind kind();
    QString text();
    JsonNumber number();
    bool boolean();
    void skip();
    // The value as QJsonDocument would give it.
    QJsonValue value();

    // The end of the text: nothing but whitespace may follow the object.
    void finish();

private:
    // A text's characters between its quotes, after the opening quote.
    struct Span {
        const char *begin;
        const char *end;
        bool escaped;
        bool ascii;
    };
    Span scanText();
    QString decode(const Span &span) const;
    void skipSpace();
    void expect(char token);
    void literal(const char *rest);
    void leave();
    [[noreturn]] static void notTaken();

    const char *m_at;
    const char *m_end;
    int m_depth = 0;
};
