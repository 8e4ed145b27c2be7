import QtQuick

// A card text in the given colour, size and weight.
CardText {
    id: customText

    property alias textColor: customText.color
    property alias size: customText.font.pixelSize
    property alias weight: customText.font.weight
}
