/*
 * Maps a theme choice to a brightness, and a brightness to the app's palette of role colours.
 */
#include "utilities/AppThemes.h"

#include "utilities/Globals.h"

namespace AppThemes {

Brightness appThemeData(AppTheme theme)
{
    // Anything but lightTheme is drawn dark.
    return theme == AppTheme::lightTheme ? Brightness::Light : Brightness::Dark;
}

const Palette &palette(Brightness brightness)
{
    using namespace globals;
    // Both palettes are built once on first use and returned by reference, so callers may keep the
    // reference for the whole run.
    static const Palette light{.background = greyColor,
                               .surface = whiteColor,
                               .appBar = whiteColor,
                               .text = blackColor,
                               .heading = blackColor,
                               .accent = greenColor,
                               .divider = fromArgb(0x1F000000),
                               .outline = fromArgb(0x1F000000),
                               .faintDivider = fromArgb(0x14000000),
                               .inactive = fromArgb(0xFF757575),
                               .muted = fromArgb(0xFF9E9E9E)};
    // The dark palette uses yellow for both heading and accent, and one grey for both inactive and
    // muted.
    static const Palette dark{.background = blackColor,
                              .surface = darkColor,
                              .appBar = blackColor,
                              .text = whiteColor,
                              .heading = yellowColor,
                              .accent = yellowColor,
                              .divider = fromArgb(0x1FFFFFFF),
                              .outline = borderDark,
                              .faintDivider = fromArgb(0x14FFFFFF),
                              .inactive = fromArgb(0xFFBDBDBD),
                              .muted = fromArgb(0xFFBDBDBD)};
    // Any brightness other than Light selects the dark palette.
    return brightness == Brightness::Light ? light : dark;
}

} // namespace AppThemes
