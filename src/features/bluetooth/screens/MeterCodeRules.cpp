/*
 * Reads a meter number and its manufacturer from a scanned code by the code's length and shape. It
 * refuses numbers that are empty or contain a comma.
 */
#include "features/bluetooth/screens/MeterCodeRules.h"

#include "features/bluetooth/link/BoxFraming.h"

namespace {

std::optional<MeterCodeReading> layoutOf(const QString &code)
{
    const QString qundis = QStringLiteral("Qundis");
    if (code.size() == 10 && code.startsWith(u'0')) {
        const QString cleaned = removeLeadingZeros(code); // the last digit is a check digit
        // QString::chopped must not remove more characters than the string holds, hence the empty
        // check. readMeterCode then refuses the empty number.
        return MeterCodeReading{qundis, cleaned.isEmpty() ? QString() : cleaned.chopped(1)};
    }
    // For example, "12345678+9" yields "12345678".
    if (code.size() > 10 && code.at(8) == u'+')
        return MeterCodeReading{qundis, code.left(8)};
    // Takes the characters at positions 6 to 13.
    if (code.size() > 30)
        return MeterCodeReading{QStringLiteral("Techem"), code.mid(6, 8)};
    return std::nullopt;
}

} // namespace

bool isListableMeterNumber(const QString &number)
{
    return !number.isEmpty() && !number.contains(u',');
}

std::optional<MeterCodeReading> readMeterCode(const QString &code)
{
    std::optional<MeterCodeReading> reading = layoutOf(code);
    if (reading && !isListableMeterNumber(reading->number))
        return std::nullopt;
    return reading;
}
