import QtQuick
import QtQuick.Controls
import Tessaria

// One glyph of an icon font; Google's Material Icons unless `family` says otherwise
// (IconFonts.community for the community icons). Decorative: screen readers skip it.
Label {
    id: fontIcon

    property int codePoint
    property alias family: fontIcon.font.family
    property alias size: fontIcon.font.pixelSize

    font.family: IconFonts.material
    font.pixelSize: 24
    text: String.fromCodePoint(codePoint)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
