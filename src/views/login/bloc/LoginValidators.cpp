/*
 * Checks login inputs by counting code points. An empty text gets its field's "required" message,
 * a text shorter than minimumLoginLength gets "Mindestens 5 Zeichen", and any other text is
 * accepted unchanged.
 */
#include "views/login/bloc/LoginValidators.h"

#include <QList>

namespace {

ValidatedText validate(const QString &text, const QString &requiredError)
{
    // The emptiness check comes first, so "" never gets the length message.
    if (text.isEmpty())
        return {text, requiredError};
    if (!hasLoginLength(text))
        return {text, QStringLiteral("Mindestens 5 Zeichen")};
    return {text, {}};
}

} // namespace

qsizetype characterCount(const QString &text)
{
    // For example, "😀" is two UTF-16 units but one code point, so it counts as 1.
    return text.toUcs4().size();
}

bool hasLoginLength(const QString &text)
{
    return characterCount(text) >= minimumLoginLength;
}

ValidatedText validateUsername(const QString &text)
{
    return validate(text, QStringLiteral("EMail, Nutzername oder PIN erforderlich."));
}

ValidatedText validatePassword(const QString &text)
{
    return validate(text, QStringLiteral("Passwort erforderlich"));
}
