import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// "Einstellungen": the theme, the take-over message of the reading workflow, moving on
// to the next unread meter after a save, the consumption check and, in
// test builds on phones and tablets, the monthly reading reminder.
Page {
    id: screen

    readonly property bool showsReminders: Platform.isMobile && Globals.isTest

    objectName: "settingScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedScreenAppBar {
        title: "Einstellungen"
        helpTopic: "Einstellungen"
        navigator: screen.StackView.view
    }

    SettingScreenState {
        id: settings
        // The switch shows what the device holds, asked each time the screen opens.
        Component.onCompleted: if (screen.showsReminders) readReminder()
    }

    TouchAndMouseScrollView {
        id: page

        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20

        // At least as high as the page, so that the version stands at its bottom.
        ColumnLayout {
            width: parent.width
            height: Math.max(implicitHeight, page.height)
            spacing: 8

            Label {
                Layout.topMargin: 12
                text: "Allgemein"
                font.pixelSize: 16
                font.bold: true
            }

            SettingRow {
                Layout.fillWidth: true
                label: "Darstellung: " + settings.themeLabel
                labelObjectName: "themeLabel"

                SettingSwitch {
                    objectName: "themeSwitch"
                    Accessible.name: "Helle Darstellung"
                    stored: settings.lightTheme
                    onSwitched: on => settings.switchTheme(on)
                }
            }

            Label {
                objectName: "notificationsHeading"
                visible: screen.showsReminders
                topPadding: 12
                text: "Benachrichtigungen"
                font.pixelSize: 16
                font.underline: true
            }

            SettingRow {
                Layout.fillWidth: true
                visible: screen.showsReminders
                label: "Monatliche Ablese Benachrichtigung"

                SettingSwitch {
                    objectName: "reminderSwitch"
                    Accessible.name: "Monatliche Ablese Benachrichtigung"
                    enabled: !settings.reminderBusy
                    stored: settings.reminderOn
                    onSwitched: on => settings.switchReminder(on)
                }
            }

            Button {
                objectName: "exampleNotificationButton"
                visible: screen.showsReminders
                text: "Beispiel Benachrichtigung"
                Accessible.name: text
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: settings.showExampleNotification()
            }

            SettingRow {
                Layout.fillWidth: true
                label: "Meldung Ablesewerte übernehmen"

                SettingSwitch {
                    objectName: "takeOverMessageSwitch"
                    Accessible.name: "Meldung Ablesewerte übernehmen"
                    stored: settings.takeOverMessageOn
                    onSwitched: on => settings.switchTakeOverMessage(on)
                }
            }

            SettingRow {
                Layout.fillWidth: true
                label: "Nach dem Speichern zum nächsten Zähler"

                SettingSwitch {
                    objectName: "autoNextMeterSwitch"
                    Accessible.name: "Nach dem Speichern automatisch zum nächsten ungelesenen Zähler"
                    stored: settings.autoNextMeterOn
                    onSwitched: on => settings.switchAutoNextMeter(on)
                }
            }

            SettingRow {
                Layout.fillWidth: true
                label: "Verbrauch prüfen"

                SettingSwitch {
                    objectName: "consumptionCheckSwitch"
                    Accessible.name: "Verbrauch prüfen"
                    Accessible.description: "Vor dem Speichern nachfragen, wenn ein Wert weit über dem bisherigen Verbrauch liegt"
                    stored: settings.consumptionCheckOn
                    onSwitched: on => settings.switchConsumptionCheck(on)
                }
            }

            Item {
                Layout.fillHeight: true
                Layout.minimumHeight: 16
            }

            VersionNumberWidget {
                Layout.alignment: Qt.AlignRight
            }
        }
    }
}
