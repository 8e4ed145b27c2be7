import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// Finds a meter of the chosen property by its number: the scan button reads the
// barcode on the meter; on desktops the reader may type the number instead, and
// Return looks it up. A number not in the property is told by a message.
RowLayout {
    id: bar

    // The meter was found in the cached list of the apartment (a map of its fields),
    // or of the property itself.
    signal found(var apartment, string meterIdent, bool propertyMeters)

    spacing: 8

    MeterFinder {
        id: finder

        onFound: (apartment, meterIdent, propertyMeters) => bar.found(apartment, meterIdent, propertyMeters)
    }

    TextField {
        id: numberField

        objectName: "meterNumberField"
        visible: Platform.isDesktop
        Layout.fillWidth: true
        placeholderText: "Zähler-Nr. suchen"
        Accessible.name: "Zähler-Nr. suchen"
        Accessible.description: "Die Nummer eines Zählers dieser Liegenschaft eingeben und mit Enter öffnen"
        onAccepted: {
            if (finder.find(text))
                text = ""
        }
    }
    Item {
        visible: !numberField.visible
        Layout.fillWidth: true
    }
    Button {
        id: scanButton

        objectName: "scanMeterButton"
        enabled: !finder.scanning
        text: "Zähler scannen"
        Accessible.name: "Zähler-Nr. scannen"
        Accessible.description: "Den Strichcode eines Zählers scannen und seinen Zählerwert öffnen"
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: finder.scan()

        contentItem: Row {
            spacing: 6

            FontIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xf206 // qr_code_scanner
                color: ThemeBloc.accent
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: scanButton.text
                font.pixelSize: 14
                Accessible.ignored: true
            }
        }
    }
}
