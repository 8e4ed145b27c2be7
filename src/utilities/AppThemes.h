#pragma once

#include "utilities/AppTheme.h"

#include <QObject>

// How the toolkit draws each theme choice. QML sees the brightness as
// AppThemes.Light and AppThemes.Dark.
namespace AppThemes {
Q_NAMESPACE

enum class Brightness { Light, Dark };
Q_ENUM_NS(Brightness)

// The theme data of a choice: lightTheme is drawn light, darkTheme dark.
Brightness appThemeData(AppTheme theme);

} // namespace AppThemes
