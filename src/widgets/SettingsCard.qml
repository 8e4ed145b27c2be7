// A menu card of the standard height of 80.
SettingsCardDynamic {
    cardHeight: 80
}
