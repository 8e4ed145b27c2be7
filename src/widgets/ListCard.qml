import QtQuick
import Tessaria

// The card a table or list is drawn in: the theme's card colour, rounded corners and
// a fine border. Its content fills it and is clipped to it.
Rectangle {
    radius: 4
    color: ThemeBloc.surface
    border.width: 1
    border.color: ThemeBloc.divider
    clip: true
}
