import QtQuick
import Tessaria

// The card a table or list is drawn in: the theme's card colour, rounded corners and
// a fine border. Its content fills it and is clipped to it.
Rectangle {
    radius: 4
    color: Theme.cardBackground
    border.width: 1
    border.color: Theme.cardBorder
    clip: true
}
