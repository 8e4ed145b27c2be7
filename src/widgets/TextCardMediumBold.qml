CardText {
    font.pixelSize: 17
    font.bold: true
}
