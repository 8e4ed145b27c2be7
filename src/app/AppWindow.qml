import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// A window of the app, drawn in the theme of ThemeBloc: light or dark Material,
// blue as primary colour, the accent colour of the chosen theme. Labels are shown as
// written: Material would write every button, tab and dialog button in capitals, and
// the window's font reaches every control and popup in it.
ApplicationWindow {
    Material.theme: ThemeBloc.dark ? Material.Dark : Material.Light
    Material.primary: Material.Blue
    Material.accent: ThemeBloc.accent
    font.capitalization: Font.MixedCase
}
