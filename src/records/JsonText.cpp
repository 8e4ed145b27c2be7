/*
 * Scans JSON with a cursor and a nesting counter, throwing NotTaken at the first byte outside
 * strict JSON. Callers step into a container with enterObject or enterList and walk it with
 * nextMember or nextElement. At each value they call kind, then read it with text, number, boolean
 * or value, or step over it with skip; finish then checks that only whitespace remains. A string
 * is first scanned into a Span, which only checks it, and is turned into a QString only when its
 * characters are needed. Each reading call skips the whitespace before it.
 */
#include "records/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Deeper nesting is left to Qt's parser (which allows 1024 levels).
constexpr int nestingLimit = 256;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the well-formed UTF-8 sequence at `at` (no overlong form, no surrogate,
// nothing beyond U+10FFFF), 0 when there is none.
int utf8Length(const uchar *at, const uchar *end)
{
    const uchar lead = at[0];
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    // The lead byte sets the length. For some leads the second byte's range is narrowed from
    // 80..BF: E0 to A0 and above, which rules out overlong three-byte forms; ED to 9F and below,
    // which rules out surrogates; F0 and F4 likewise for overlong forms and code points beyond
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    // Checks that the whole sequence fits before the end before any continuation byte is read.
    if (end - at < length || at[1] < low || at[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (at[i] < 0x80 || at[i] > 0xBF)
            return 0;
    }
    return length;
}

// The character of a one-letter escape, 0 for a letter JSON has no escape for.
char16_t escaped(char letter)
{
    switch (letter) {
    case '"':
    case '\\':
    case '/':
        return char16_t(letter);
    case 'b':
        return u'\b';
    case 'f':
        return u'\f';
    case 'n':
        return u'\n';
    case 'r':
        return u'\r';
    case 't':
        return u'\t';
    }
    return 0;
}

// The four hex digits of a "\u" escape.
char16_t unicodeEscape(const char *digits)
{
    char16_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = char16_t(code * 16 + hexDigit(digits[i]));
    return code;
}

// The double as a 64-bit integer when it is one, as Qt converts it (convertDoubleTo):
// within [-2^63, 2^63) and without fraction.
std::optional<qint64> wholeNumber(double value)
{
    constexpr double limit = 9223372036854775808.0;
    // The negated comparison also refuses NaN, for which every comparison is false.
    if (!(value >= -limit && value < limit))
        return std::nullopt;
    // The value is in range, so the conversion is defined. It drops any fraction, and the
    // comparison then catches that: 12.5 gives 12, which differs.
    const auto number = qint64(value);
    if (double(number) != value)
        return std::nullopt;
    return number;
}

} // namespace

JsonText::JsonText(QByteArrayView text) : m_at(text.data()), m_end(text.data() + text.size())
{
    // Steps over a UTF-8 byte order mark, as Qt's parser does.
    if (text.size() > 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0)
        m_at += 3;
}

bool JsonText::Key::operator==(QLatin1StringView name) const
{
    if (m_escaped)
        return m_decoded == name;
    // Compares bytes without decoding. This is right only because the table names are ASCII, whose
    // bytes are the same in UTF-8.
    return m_plain.size() == name.size() && std::memcmp(m_plain.data(), name.data(), size_t(name.size())) == 0;
}

QString JsonText::Key::toString() const
{
    return m_escaped ? m_decoded : QString::fromUtf8(m_plain);
}

void JsonText::notTaken()
{
    throw NotTaken();
}

void JsonText::skipSpace()
{
    // JSON allows only these four whitespace characters.
    while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
        ++m_at;
}

void JsonText::expect(char token)
{
    if (m_at == m_end || *m_at != token)
        notTaken();
    ++m_at;
}

void JsonText::literal(const char *word)
{
    const auto length = qsizetype(std::strlen(word));
    if (m_end - m_at < length || std::memcmp(m_at, word, size_t(length)) != 0)
        notTaken();
    m_at += length;
}

void JsonText::enterObject()
{
    skipSpace();
    expect('{');
    // The depth is counted once the bracket is taken, so nesting past the limit sends the whole
    // text on to Qt's parser.
    if (++m_depth > nestingLimit)
        notTaken();
}

void JsonText::enterList()
{
    skipSpace();
    expect('[');
    if (++m_depth > nestingLimit)
        notTaken();
}

void JsonText::leave()
{
    // Steps over the closing bracket that the caller has already seen at the cursor.
    ++m_at;
    --m_depth;
}

bool JsonText::nextMember(Key &key, bool first)
{
    skipSpace();
    // In "{"a":1,}" the comma is taken, then scanText finds '}' where it expects a quote and
    // refuses the trailing comma.
    if (m_at < m_end && *m_at == '}') {
        leave();
        return false;
    }
    if (!first) {
        expect(',');
        skipSpace();
    }
    const Span span = scanText();
    key.m_escaped = span.escaped;
    // A plain key stays a view into the text; only an escaped key is decoded into a QString.
    if (span.escaped)
        key.m_decoded = decode(span);
    else
        key.m_plain = QByteArrayView(span.begin, span.end);
    skipSpace();
    expect(':');
    return true;
}

bool JsonText::nextElement(bool first)
{
    skipSpace();
    if (m_at < m_end && *m_at == ']') {
        leave();
        return false;
    }
    // No whitespace is skipped after the comma, because the reading calls skip it. For "[1,]",
    // kind then finds ']' and refuses it.
    if (!first)
        expect(',');
    return true;
}

JsonKind JsonText::kind()
{
    skipSpace();
    if (m_at == m_end)
        notTaken();
    // The first character decides the kind; the reading call then checks the rest, e.g. the
    // remaining letters of a literal.
    switch (*m_at) {
    case '{':
        return JsonKind::Object;
    case '[':
        return JsonKind::List;
    case '"':
        return JsonKind::Text;
    case 't':
    case 'f':
        return JsonKind::Boolean;
    case 'n':
        return JsonKind::Null;
    case '-':
        return JsonKind::Number;
    }
    if (!isDigit(*m_at))
        notTaken();
    return JsonKind::Number;
}

JsonText::Span JsonText::scanText()
{
    expect('"');
    // ascii starts true and is cleared at the first byte of 80 or above.
    Span span{m_at, nullptr, false, true};
    while (m_at < m_end) {
        const auto c = uchar(*m_at);
        if (c == '"') {
            // end points at the closing quote, and the cursor moves past it.
            span.end = m_at++;
            return span;
        }
        if (c == '\\') {
            span.escaped = true;
            // An escape needs at least its backslash and one letter before the end.
            if (m_end - m_at < 2)
                notTaken();
            if (m_at[1] == 'u') {
                if (m_end - m_at < 6)
                    notTaken();
                for (int i = 2; i < 6; ++i) {
                    if (hexDigit(m_at[i]) < 0)
                        notTaken();
                }
                m_at += 6;
            } else if (escaped(m_at[1]) != 0) {
                m_at += 2;
            } else {
                notTaken();
            }
        } else if (c < 0x20) {
            // Raw control characters inside a string are refused.
            notTaken();
        } else if (c < 0x80) {
            ++m_at;
        } else {
            span.ascii = false;
            const int length =
                utf8Length(reinterpret_cast<const uchar *>(m_at), reinterpret_cast<const uchar *>(m_end));
            if (length == 0)
                notTaken();
            m_at += length;
        }
    }
    // The end came before a closing quote.
    notTaken();
}

QString JsonText::decode(const Span &span) const
{
    const auto size = qsizetype(span.end - span.begin);
    // Without escapes the bytes are the characters. Pure ASCII is read as Latin-1, which gives the
    // same result as UTF-8 without running the UTF-8 decoder.
    if (!span.escaped)
        return span.ascii ? QString::fromLatin1(span.begin, size) : QString::fromUtf8(span.begin, size);
    // As Qt's parser: a "\u" escape is one UTF-16 unit, also an unpaired surrogate.
    QString text;
    text.reserve(size);
    const char *run = span.begin;
    for (const char *at = span.begin; at < span.end;) {
        if (*at != '\\') {
            ++at;
            continue;
        }
        // Appends the plain bytes before each escape. scanText has already checked every escape,
        // so at[1] and the hex digits are not checked again.
        text.append(QString::fromUtf8(run, qsizetype(at - run)));
        if (at[1] == 'u') {
            text.append(QChar(unicodeEscape(at + 2)));
            at += 6;
        } else {
            text.append(QChar(escaped(at[1])));
            at += 2;
        }
        run = at;
    }
    text.append(QString::fromUtf8(run, qsizetype(span.end - run)));
    return text;
}

QString JsonText::text()
{
    skipSpace();
    return decode(scanText());
}

JsonNumber JsonText::number()
{
    skipSpace();
    const char *begin = m_at;
    // Takes one or more digits and refuses none.
    const auto digits = [this] {
        if (m_at == m_end || !isDigit(*m_at))
            notTaken();
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
    };
    if (m_at < m_end && *m_at == '-')
        ++m_at;
    // A leading zero stands alone: in "012" the number ends after the 0, and whatever reads next
    // refuses the '1'.
    if (m_at < m_end && *m_at == '0')
        ++m_at;
    else
        digits();
    bool integer = true;
    if (m_at < m_end && *m_at == '.') {
        integer = false;
        ++m_at;
        // A point must be followed by digits, so "1." is refused.
        digits();
    }
    if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
        integer = false;
        ++m_at;
        if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
            ++m_at;
        digits();
    }

    qint64 whole = 0;
    // A plain integer too large for 64 bits, e.g. 9223372036854775808, fails here and is read as a
    // double instead.
    if (integer && std::from_chars(begin, m_at, whole).ec == std::errc())
        return {true, whole, double(whole)};
    double value = 0;
    const auto [end, error] = std::from_chars(begin, m_at, value);
    // A number too large, such as 1e400, is refused whether from_chars reports the range error or
    // gives infinity.
    if (error != std::errc() || end != m_at || !std::isfinite(value))
        notTaken();
    // Qt refuses a number that underflows to zero (which from_chars need not report).
    if (value == 0) {
        // Only the digits before the exponent are checked. Any nonzero digit there means the value
        // underflowed, as in 1e-400, while 0.0e5 and -0 have none and really are zero.
        for (const char *at = begin; at < m_at && *at != 'e' && *at != 'E'; ++at) {
            if (*at >= '1' && *at <= '9')
                notTaken();
        }
    }
    // 12.0 and 1.2e1 end here as the integer 12, and -0.0 becomes 0.
    if (const std::optional<qint64> converted = wholeNumber(value))
        return {true, *converted, double(*converted)};
    return {false, 0, value};
}

bool JsonText::boolean()
{
    skipSpace();
    // Anything that does not start with 't' must be "false"; literal refuses anything else.
    if (m_at < m_end && *m_at == 't') {
        literal("true");
        return true;
    }
    literal("false");
    return false;
}

void JsonText::skip()
{
    // Checks the value as strictly as the reading calls do, but builds nothing. kind never returns
    // Nothing, because it throws instead.
    switch (kind()) {
    case JsonKind::Null:
        literal("null");
        return;
    case JsonKind::Boolean:
        boolean();
        return;
    case JsonKind::Number:
        number();
        return;
    case JsonKind::Text:
        scanText();
        return;
    case JsonKind::List:
        enterList();
        for (bool first = true; nextElement(first); first = false)
            skip();
        return;
    case JsonKind::Object: {
        enterObject();
        Key key;
        // The keys of a skipped object are scanned but never compared.
        for (bool first = true; nextMember(key, first); first = false)
            skip();
        return;
    }
    case JsonKind::Nothing:
        break;
    }
    notTaken();
}

QJsonValue JsonText::value()
{
    switch (kind()) {
    case JsonKind::Null:
        literal("null");
        return QJsonValue(QJsonValue::Null);
    case JsonKind::Boolean:
        return boolean();
    case JsonKind::Number: {
        const JsonNumber read = number();
        // A whole number is kept as a qint64 QJsonValue, as Qt's parser keeps it.
        return read.isInteger ? QJsonValue(read.integer) : QJsonValue(read.value);
    }
    case JsonKind::Text:
        return text();
    case JsonKind::List: {
        QJsonArray list;
        enterList();
        for (bool first = true; nextElement(first); first = false)
            list.append(value());
        return list;
    }
    case JsonKind::Object: {
        QJsonObject object;
        enterObject();
        Key key;
        for (bool first = true; nextMember(key, first); first = false) {
            const QString name = key.toString();
            object.insert(name, value()); // a later duplicate replaces the earlier, as in Qt's parser
        }
        return object;
    }
    case JsonKind::Nothing:
        break;
    }
    notTaken();
}

void JsonText::finish()
{
    skipSpace();
    // Anything but whitespace after the top-level value is refused.
    if (m_at != m_end)
        notTaken();
}
