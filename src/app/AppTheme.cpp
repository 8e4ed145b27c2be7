/*
 * Maps themes to their text form through Qt's meta-enum key names prefixed with "AppTheme.";
 * parsing tries both values, so "AppTheme.darkTheme" gives darkTheme and any other text gives
 * nothing.
 */
#include "app/AppTheme.h"

#include <QMetaEnum>

namespace AppThemeChoice {

QString appThemeText(AppTheme theme)
{
    const QMetaEnum values = QMetaEnum::fromType<AppTheme>();
    return QStringLiteral("AppTheme.") + QLatin1String(values.valueToKey(int(theme)));
}

std::optional<AppTheme> appThemeFromText(const QString &text)
{
    for (const AppTheme theme : {AppTheme::lightTheme, AppTheme::darkTheme}) {
        if (text == appThemeText(theme))
            return theme;
    }
    return std::nullopt;
}

} // namespace AppThemeChoice
