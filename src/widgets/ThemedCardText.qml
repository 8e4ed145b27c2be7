import QtQuick

// A card text that is white when `whiteText` is set and black otherwise.
CardText {
    property bool whiteText

    color: whiteText ? "white" : "black"
}
