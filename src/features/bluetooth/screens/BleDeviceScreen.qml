import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// Where the installer manages the meters the box collects: the tab "Montage"
// with the number field, the meter code scan and the installation list, and the
// tab "Geräte-Liste" with the box's saved list.
Page {
    id: screen

    property string deviceId
    property string boxName

    objectName: "bleDeviceScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedBleAppBar {
        id: bar

        title: "Box: " + screen.boxName
        device: screen.deviceId
        navigator: screen.StackView.view
        connectionControl: BleAppBarConnectionBtns {}
    }
    Component.onCompleted: deviceState.open()

    BleDeviceScreenState {
        id: deviceState

        deviceId: screen.deviceId
        onSnackBarRequested: text => snackBar.show(text)
        onSearchFieldReleased: screen.forceActiveFocus()
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: bar.currentTab

        // The number field and the scan button stay on top; below them the installation
        // list, which scrolls by itself, or while there is none the loading circle or
        // the button that adds the typed number.
        ColumnLayout {
            objectName: "montageTab"
            spacing: 0

            Item {
                Layout.fillWidth: true
                implicitHeight: inputRow.implicitHeight + 22

                // The number field (six tenths) and the scan button (four tenths).
                Item {
                    id: inputRow

                    x: (parent.width - width) / 2
                    y: 12
                    width: Math.min(parent.width - 24, 800)
                    implicitHeight: 40

                    SearchWidget {
                        anchors.verticalCenter: parent.verticalCenter
                        width: (inputRow.width - 8) * 0.6
                        searchText: deviceState.searchText
                        onChanged: text => deviceState.searchZaehler(text)
                    }
                    Button {
                        id: scanButton

                        objectName: "zaehlerScanButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: (inputRow.width - 8) * 0.4
                        text: "Zähler Scan"
                        font.capitalization: Font.MixedCase
                        Accessible.name: "Zähler Scan"
                        background: Rectangle {
                            radius: 4
                            color: scanButton.down ? Qt.darker(Globals.greenColor, 1.2) : Globals.greenColor
                            border.width: scanButton.visualFocus ? 2 : 0
                            border.color: ThemeBloc.text
                        }
                        contentItem: Item {
                            implicitHeight: 24

                            Row {
                                anchors.centerIn: parent
                                spacing: 6

                                FontIcon {
                                    size: 20
                                    codePoint: 0xf206 // qr_code_scanner
                                    color: Globals.whiteColor
                                }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Zähler Scan"
                                    font.pixelSize: 14
                                    font.bold: true
                                    color: Globals.whiteColor
                                }
                            }
                        }
                        onClicked: deviceState.scanMeterCode()
                    }
                }
            }

            RefreshableTab {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !montageList.visible
                onRefreshRequested: deviceState.refreshMontage()

                CircularLoader {
                    Layout.alignment: Qt.AlignHCenter
                    visible: deviceState.loading
                }

                Button {
                    id: addButton

                    objectName: "hinzufuegenButton"
                    Layout.alignment: Qt.AlignHCenter
                    visible: !deviceState.loading && HinweisCubit.count === 0
                    enabled: deviceState.searchText.length === 8
                    text: "Hinzufügen"
                    font.capitalization: Font.MixedCase
                    Accessible.name: "Hinzufügen"
                    contentItem: RowLayout {
                        spacing: 6

                        FontIcon {
                            size: 20
                            codePoint: 0xe145 // add
                            color: addButton.enabled ? ThemeBloc.accent : "grey"
                        }
                        Label {
                            text: "Hinzufügen"
                            font.pixelSize: 14
                            font.bold: true
                            color: addButton.enabled ? ThemeBloc.accent : "grey"
                        }
                    }
                    onClicked: {
                        deviceState.addNewZaehlerToBox(deviceState.searchText, "")
                        screen.forceActiveFocus()
                    }
                }
            }

            BuildZaehlerTabMontage {
                id: montageList

                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !deviceState.loading && HinweisCubit.count > 0
                deviceId: screen.deviceId
                onRefreshRequested: deviceState.refreshMontage()
            }
        }

        // The saved list scrolls by itself; while it is loading or empty, the loading circle.
        Item {
            objectName: "geraeteListeTab"

            RefreshableTab {
                anchors.fill: parent
                visible: !savedList.visible
                onRefreshRequested: deviceState.refreshSavedList()

                CircularLoader {
                    Layout.alignment: Qt.AlignHCenter
                }
            }

            BuildZaehlerTabFull {
                id: savedList

                anchors.fill: parent
                visible: !deviceState.loading && BoxData.savedList.count > 0
                model: BoxData.savedList
                onRefreshRequested: deviceState.refreshSavedList()
            }
        }
    }

    CustomSnackBar {
        id: snackBar
    }
}
