#pragma once

#include <QString>

#include <optional>

// A number as the lists show it: the shortest decimal form that reads back as the
// same number, never in exponent form, a whole number keeping one decimal, with a
// decimal comma ("12,0", "12,5", "3,14159").
QString decimalText(double value);

// A value typed with a decimal comma ("12,5", "12,") as a number; nothing when the
// text is no number.
std::optional<double> decimalValue(QString text);

// The value of a run of ASCII digits ("0042" is 42), read by hand for date and time texts of a
// fixed form; -1 when any other character is among them.
int plainDigits(QStringView digits);
