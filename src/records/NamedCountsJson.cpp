/*
 * Parses a flat JSON object of names to whole numbers by hand, in one pass, without building a
 * QJsonDocument. NamedCountsReader moves a cursor m_pos through the text; read() calls skipSpace,
 * take, readName and readWholeNumber in JSON member order and gives nullopt at the first byte it
 * does not accept. The names it returns are views into the caller's text, so that text must
 * outlive the list.
 */
#include "records/NamedCountsJson.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace {

class NamedCountsReader
{
public:
    explicit NamedCountsReader(QByteArrayView text) : m_text(text) {}

    std::optional<QList<NamedCount>> read()
    {
        // At most one name more than the text has commas: sized once, a list and a table of
        // 90,000 names are not grown and copied on the way.
        const qsizetype mostNames = std::count(m_text.begin(), m_text.end(), ',') + 1;
        QList<NamedCount> counts;
        counts.reserve(mostNames);
        QHash<QByteArrayView, qsizetype> placeOfName; // one past the name's place in `counts`
        placeOfName.reserve(mostNames);
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        skipSpace();
        // An empty object "{}" gives an empty list, not nullopt.
        if (!take('}')) {
            for (;;) {
                const std::optional<NamedCount> name = readName();
                skipSpace();
                if (!name || !take(':'))
                    return std::nullopt;
                skipSpace();
                const std::optional<qint64> count = readWholeNumber();
                if (!count)
                    return std::nullopt;
                // The hash gives 0 for a new name, so places are stored one past the index; e.g.
                // {"a":1,"b":2,"a":5} gives a:5, b:2.
                qsizetype &place = placeOfName[name->name];
                if (place == 0) {
                    counts.append({name->name, name->ascii, *count});
                    place = counts.size();
                } else {
                    counts[place - 1].count = *count;
                }
                skipSpace();
                if (take('}'))
                    break;
                if (!take(','))
                    return std::nullopt;
                skipSpace();
            }
        }
        skipSpace();
        // Anything after the closing brace, e.g. "{} x", refuses the whole text.
        if (m_pos != m_text.size())
            return std::nullopt;
        return counts;
    }

private:
    // Past the end this gives '\0', so the loops in skipSpace and readWholeNumber stop without a
    // bounds test; a NUL byte in the text stops them the same way.
    char at() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    bool take(char c)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    void skipSpace()
    {
        while (at() == ' ' || at() == '\t' || at() == '\n' || at() == '\r')
            ++m_pos;
    }

    // A name without escapes or control characters, in valid UTF-8; its count not yet read.
    std::optional<NamedCount> readName()
    {
        if (!take('"'))
            return std::nullopt;
        const qsizetype start = m_pos;
        bool ascii = true;
        for (;; ++m_pos) {
            if (m_pos >= m_text.size())
                return std::nullopt;
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"')
                break;
            // Escapes and raw control bytes refuse the text, so names that need unescaping go to
            // the general decoder.
            if (c == '\\' || c < 0x20)
                return std::nullopt;
            ascii = ascii && c < 0x80;
        }
        const QByteArrayView bytes = m_text.sliced(start, m_pos - start);
        ++m_pos; // closing quote
        // Only non-ASCII names pay for the UTF-8 check; the decoded string is dropped, and only
        // the error flag counts.
        if (!ascii) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString checked = decoder.decode(bytes);
            if (decoder.hasError())
                return std::nullopt;
        }
        return NamedCount{bytes, ascii, 0};
    }

    // A JSON number without fraction or exponent, of at most 18 digits.
    std::optional<qint64> readWholeNumber()
    {
        const bool negative = take('-');
        const qsizetype start = m_pos;
        qint64 value = 0;
        while (at() >= '0' && at() <= '9') {
            value = value * 10 + (at() - '0');
            ++m_pos;
        }
        const qsizetype digits = m_pos - start;
        // Eighteen digits keep the value below 10^18, under qint64's maximum, so the multiply
        // cannot overflow; a lone "-" has no digits, and "07" is not JSON.
        if (digits == 0 || digits > 18 || (digits > 1 && m_text[start] == '0'))
            return std::nullopt;
        if (at() == '.' || at() == 'e' || at() == 'E')
            return std::nullopt;
        return negative ? -value : value;
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<QList<NamedCount>> readNamedCounts(QByteArrayView text)
{
    return NamedCountsReader(text).read();
}
