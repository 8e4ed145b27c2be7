#pragma once

#include "utilities/AppTheme.h"

#include <QColor>
#include <QObject>

// How the toolkit draws each theme choice. QML sees the brightness as
// AppThemes.Light and AppThemes.Dark.
namespace AppThemes {
Q_NAMESPACE

enum class Brightness { Light, Dark };
Q_ENUM_NS(Brightness)

// The theme data of a choice: lightTheme is drawn light, darkTheme dark.
Brightness appThemeData(AppTheme theme);

// The app's colours by their role, in one brightness. QML reads them from ThemeBloc.
struct Palette {
    QColor background;   // behind the screens
    QColor surface;      // cards, list rows, the bottom bar, popups
    QColor appBar;       // the app bars and the Windows title bar
    QColor text;         // text, icons and focus outlines on the background or a surface
    QColor heading;      // the login form's heading
    QColor accent;       // buttons, focus frames, the chosen tab, the toolkit's accent
    QColor divider;      // card borders and the rules inside cards and lists
    QColor outline;      // a search field's border, the rule below a box meter's head
    QColor faintDivider; // the rule between the rows of a reading history
    QColor inactive;     // the tabs not chosen
    QColor muted;        // a large icon that only illustrates
};

const Palette &palette(Brightness brightness);

} // namespace AppThemes
