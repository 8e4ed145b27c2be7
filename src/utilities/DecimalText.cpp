/*
 * Formats and parses numbers with a decimal comma, and reads plain digit runs.
 */
#include "utilities/DecimalText.h"

#include <QLocale>

#include <charconv>
#include <cmath>

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // 400 characters hold any double in fixed notation.
    char buffer[400];
    // Without a precision, to_chars gives the shortest round-trip form: 12.5 becomes "12.5", then
    // "12,5"; 12 becomes "12,0".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text.replace(u'.', u',');
}

std::optional<double> decimalValue(QString text)
{
    bool ok = false;
    // The C locale reads the point form whatever the user's locale; infinities and NaN are
    // rejected.
    const double value = QLocale::c().toDouble(text.replace(u',', u'.'), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int plainDigits(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}
