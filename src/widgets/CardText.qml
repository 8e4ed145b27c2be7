import QtQuick
import QtQuick.Controls

// The base of the card text styles: size 14, the theme's text colour, wrapping.
Label {
    font.pixelSize: 14
    wrapMode: Text.Wrap
}
