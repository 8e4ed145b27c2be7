import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// A window of the app, drawn in the theme of ThemeBloc: light or dark Material,
// blue as primary colour, the accent colour of the chosen theme.
ApplicationWindow {
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent
}
