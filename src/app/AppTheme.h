#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The user's choice of theme; dark when nothing has been chosen.
// QML sees the values as AppTheme.lightTheme and AppTheme.darkTheme.
namespace AppThemeChoice {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppTheme)

enum class AppTheme { lightTheme, darkTheme };
Q_ENUM_NS(AppTheme)

// "AppTheme.lightTheme" or "AppTheme.darkTheme": the theme's text form.
QString appThemeText(AppTheme theme);

// The theme whose text form is `text`; nothing for any other text.
std::optional<AppTheme> appThemeFromText(const QString &text);

} // namespace AppThemeChoice

using AppThemeChoice::AppTheme;
