#pragma once

#include <QString>

// The text of one login input after its validator: the text unchanged, or the
// reason it is not accepted.
struct ValidatedText {
    QString text;
    QString error; // empty when the text is accepted

    bool accepted() const { return error.isEmpty(); }
    bool operator==(const ValidatedText &) const = default;
};

// User names, PINs and passwords need at least this many characters.
inline constexpr int minimumLoginLength = 5;

// Characters as the user sees them (code points), not bytes or UTF-16 units.
qsizetype characterCount(const QString &text);
bool hasLoginLength(const QString &text);

ValidatedText validateUsername(const QString &text);
ValidatedText validatePassword(const QString &text);
