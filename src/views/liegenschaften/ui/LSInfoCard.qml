import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// Names the chosen property and, when `showApartment` is set, the chosen apartment,
// in two halves of at most 400 each. Records are maps of their field names.
ListCard {
    id: card

    property var property: ({})
    property var apartment
    property bool showApartment: true
    readonly property color textColor: ThemeBloc.text

    function text(record, field) {
        return record && record[field] !== undefined ? String(record[field]) : ""
    }

    objectName: "lsInfoCard"
    implicitWidth: 800
    implicitHeight: halves.implicitHeight + 24
    Accessible.role: Accessible.Grouping
    Accessible.name: "Liegenschaft " + text(property, "nr")

    RowLayout {
        id: halves

        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12

        Column {
            Layout.preferredWidth: 400
            Layout.maximumWidth: 400
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2

            Label {
                text: "Liegenschaft:"
                font.pixelSize: 16
                font.bold: true
                color: ThemeBloc.accent
            }
            CardText {
                objectName: "infoCardNr"
                width: parent.width
                text: card.text(card.property, "nr")
                color: card.textColor
            }
            CardText {
                objectName: "infoCardStrasse"
                width: parent.width
                text: card.text(card.property, "strasse")
                color: card.textColor
            }
            CardText {
                objectName: "infoCardOrt"
                width: parent.width
                text: card.text(card.property, "plz") + " " + card.text(card.property, "ort")
                color: card.textColor
            }
        }

        Column {
            objectName: "infoCardApartment"
            visible: card.showApartment
            Layout.preferredWidth: 400
            Layout.maximumWidth: 400
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2

            Label {
                text: "Wohnung:"
                font.pixelSize: 16
                font.bold: true
                color: ThemeBloc.accent
            }
            CardText {
                objectName: "infoCardLage"
                width: parent.width
                text: card.text(card.apartment, "lage")
                color: card.textColor
            }
            CardText {
                objectName: "infoCardNutzer"
                width: parent.width
                text: card.apartment && card.apartment.nutzer !== undefined ? card.apartment.nutzer : "Null"
                color: card.textColor
            }
        }
    }
}
