import QtQuick
import QtQuick.Controls

// A short message floating above the screen, at the bottom or at the top.
Rectangle {
    id: toast

    property alias text: message.text
    property alias textColor: message.color
    property bool atTop: false
    readonly property int edgeDistance: 64

    objectName: "toast"
    anchors.horizontalCenter: parent.horizontalCenter
    y: atTop ? edgeDistance : parent.height - height - edgeDistance
    // As wide as the text on one line, at most 80 % of the screen; measured apart from
    // the label, whose own width follows this one when the text wraps.
    width: Math.min(Math.ceil(oneLine.advanceWidth) + message.leftPadding + message.rightPadding,
                    parent.width * 0.8)
    height: message.implicitHeight
    radius: 20
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    TextMetrics {
        id: oneLine

        font: message.font
        text: message.text
    }

    Label {
        id: message

        objectName: "toastText"
        anchors.fill: parent
        padding: 12
        leftPadding: 20
        rightPadding: 20
        font.pixelSize: 15
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
