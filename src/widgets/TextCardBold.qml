CardText {
    font.pixelSize: 20
    font.bold: true
}
