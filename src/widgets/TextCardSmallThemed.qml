ThemedCardText {
}
