import QtQuick
import Tessaria

// The card a table or list is drawn in: the theme's card colour, rounded corners and
// a fine border. Its content fills it and is clipped to it.
Rectangle {
    radius: 4
    color: Globals.themelight ? Globals.whiteColor : Globals.darkColor
    border.width: 1
    border.color: Globals.themelight ? "#1F000000" : "#1FFFFFFF"
    clip: true
}
