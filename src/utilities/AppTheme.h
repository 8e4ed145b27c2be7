#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The user's choice of theme; dark when nothing has been chosen.
// C++ writes AppTheme::lightTheme; QML, which only looks up capitalised
// enumeration values, writes AppTheme.LightTheme.
class AppThemeChoice : public QObject
{
    Q_OBJECT
public:
    enum AppTheme { lightTheme, darkTheme, LightTheme = lightTheme, DarkTheme = darkTheme };
    Q_ENUM(AppTheme)

    // "AppTheme.lightTheme" or "AppTheme.darkTheme": the theme's text form.
    static QString text(AppTheme theme);
    // The theme whose text form is `text`; nothing for any other text.
    static std::optional<AppTheme> fromText(const QString &text);
};

using AppTheme = AppThemeChoice::AppTheme;
