import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// One meter of a meter list, 115 high, in two lines separated by a rule: room and
// running number beside type and meter number; the date and the latest value of the
// last reading. A meter read in the last five days is drawn on the completed colour.
RecordRow {
    id: card

    property string raum
    property string lfdNr
    property string typ
    property string zNr
    property string datum
    property string wert
    // "Wert" on apartment meters, "Neu" on property meters.
    property string valueLabel: "Wert"

    implicitHeight: 115
    leftPadding: 12
    rightPadding: 12
    Accessible.name: typ + " " + zNr + ", " + raum

    contentItem: ColumnLayout {
        spacing: 4

        RowLayout {
            Layout.fillWidth: true

            Column {
                Layout.fillWidth: true
                Layout.preferredWidth: 1

                CardText {
                    width: parent.width
                    text: card.raum
                    color: card.textColor
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                CardText {
                    width: parent.width
                    text: card.lfdNr
                    color: card.textColor
                }
            }
            Column {
                Layout.fillWidth: true
                Layout.preferredWidth: 1

                CardText {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: card.typ
                    color: card.textColor
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                CardText {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: card.zNr
                    font.bold: true
                    color: card.textColor
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: card.textColor
            opacity: 0.2
        }

        RowLayout {
            Layout.fillWidth: true

            Column {
                Layout.fillWidth: true
                Layout.preferredWidth: 1

                CardText {
                    text: "Datum"
                    color: card.textColor
                    opacity: 0.7
                }
                CardText {
                    objectName: "zaehlerCardDatum"
                    text: card.datum
                    color: card.textColor
                }
            }
            Column {
                Layout.fillWidth: true
                Layout.preferredWidth: 1

                CardText {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: card.valueLabel
                    color: card.textColor
                    opacity: 0.7
                }
                CardText {
                    objectName: "zaehlerCardWert"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: card.wert
                    font.bold: true
                    color: card.textColor
                }
            }
        }
    }
}
