import QtQuick
import QtQuick.Controls
import Tessaria

// The installed version of the app, small and aligned to the bottom right:
// "Version" and below it the version text.
Column {
    id: widget

    // Undefined until the platform has told it.
    property var version: Globals.packageInfo.version
    readonly property string versionText: version === undefined ? "Unknown" : (version === "" ? "Not set" : version)

    objectName: "versionNumberWidget"
    padding: 8
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: "Version " + versionText

    Label {
        anchors.right: parent.right
        anchors.rightMargin: widget.rightPadding
        text: "Version"
        font.pixelSize: 11
        Accessible.ignored: true
    }

    Label {
        objectName: "versionNumberText"
        anchors.right: parent.right
        anchors.rightMargin: widget.rightPadding
        text: widget.versionText
        font.pixelSize: 11
        opacity: 0.7
        Accessible.ignored: true
    }
}
