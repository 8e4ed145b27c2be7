/*
 * Converts theme choices to and from their text form.
 */
#include "utilities/AppTheme.h"

QString AppThemeChoice::text(AppTheme theme)
{
    return theme == AppTheme::lightTheme ? QStringLiteral("AppTheme.lightTheme") : QStringLiteral("AppTheme.darkTheme");
}

std::optional<AppTheme> AppThemeChoice::fromText(const QString &text)
{
    // Compares against text() of each theme, so any other text yields nullopt.
    for (const AppTheme theme : {AppTheme::lightTheme, AppTheme::darkTheme}) {
        if (text == AppThemeChoice::text(theme))
            return theme;
    }
    return std::nullopt;
}
