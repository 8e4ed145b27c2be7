import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The first screen of the "Start" tab: the greeting, the cards to the other areas,
// the logout and the settings.
Page {
    id: screen

    property StartScreenState startState
    property GetAccountBloc accountBloc
    readonly property bool isMieter: startState ? startState.isMieter : false

    objectName: "homeScreen"
    background: Rectangle {
        color: Globals.themelight ? Globals.greyColor : Globals.blackColor
    }
    header: StartScreenAppBar {
        title: "Start"
        helpTopic: "Start"
    }

    HomeScreenState {
        id: homeState
    }

    DragScrollView {
        anchors.fill: parent

        ColumnLayout {
            x: (parent.width - width) / 2
            width: Math.min(parent.width - 32, 800)
            spacing: 12

            Item { Layout.preferredHeight: 8 }

            Label {
                objectName: "greeting"
                Layout.fillWidth: true
                text: homeState.greeting(screen.accountBloc.vorname, screen.accountBloc.name)
                font.pixelSize: 22
                font.bold: true
                wrapMode: Text.Wrap
            }

            SettingsCard {
                objectName: "cardZaehlerAblesen"
                Layout.fillWidth: true
                visible: screen.accountBloc.kannAblesen
                label: "Zähler ablesen"
                iconCodePoint: 0xE73A // real estate agent
                onClicked: screen.startState.selectTab("Ablesen", 1)
            }

            SettingsCard {
                objectName: "cardVerbraeuche"
                Layout.fillWidth: true
                visible: screen.isMieter
                label: "Verbräuche"
                iconCodePoint: 0xEF55 // local fire department
                onClicked: {
                    if (Platform.isDesktop)
                        StatisticsPage.openInBrowser(homeState.loginName)
                    else
                        screen.startState.selectTab("Verbrauch", 2)
                }
            }

            SettingsCard {
                objectName: "cardHochladen"
                Layout.fillWidth: true
                visible: !screen.isMieter
                label: "Zählerdatei hochladen"
                iconCodePoint: 0xE2C3 // cloud upload
                onClicked: screen.startState.selectTab("Hochladen", 2)
            }

            SettingsCard {
                objectName: "cardBox"
                Layout.fillWidth: true
                visible: !screen.isMieter && Globals.isTest
                label: "Tessaria.Box"
                iconCodePoint: 0xE1A7 // bluetooth
                onClicked: screen.startState.selectTab("Box", 3)
            }

            Item { Layout.preferredHeight: 12 }

            RowLayout {
                id: lastRow

                Layout.fillWidth: true
                spacing: 12

                SettingsCardDynamic {
                    objectName: "cardAbmelden"
                    Layout.preferredWidth: (lastRow.width - lastRow.spacing) * 0.7
                    label: "Abmelden"
                    iconCodePoint: 0xE9BA // logout
                    cardHeight: 80
                    onClicked: homeState.logout()
                }

                SettingsCardDynamic {
                    objectName: "cardEinstellungen"
                    Layout.preferredWidth: (lastRow.width - lastRow.spacing) * 0.3
                    Accessible.name: "Einstellungen"
                    label: ""
                    iconCodePoint: 0xE8B8 // settings
                    cardHeight: 80
                    onClicked: screen.StackView.view.push(settingScreen)
                }
            }

            Item { Layout.preferredHeight: 16 }
        }
    }

    Component {
        id: settingScreen

        SettingScreen {}
    }
}
