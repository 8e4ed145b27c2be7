import QtQuick

// Two lines of card text in one table cell, one below the other. Its height is known
// as soon as it is made, so a list knows at once how many rows fill its view.
Item {
    property alias first: firstLine.text
    property alias second: secondLine.text
    property color color

    implicitHeight: firstLine.implicitHeight + secondLine.implicitHeight

    CardText {
        id: firstLine

        width: parent.width
        color: parent.color
    }
    CardText {
        id: secondLine

        y: firstLine.implicitHeight
        width: parent.width
        color: parent.color
    }
}
