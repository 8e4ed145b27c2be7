ThemedCardText {
    font.pixelSize: 20
}
