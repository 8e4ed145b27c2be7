import QtQuick
import QtQuick.Controls
import Tessaria

// The first screen of the "Start" tab: the greeting, the cards to the other areas,
// the logout and the settings, and the readings waiting in the offline queue.
Page {
    id: screen

    property StartScreenState startState
    property GetAccountBloc accountBloc
    readonly property bool isMieter: startState ? startState.isMieter : false

    objectName: "homeScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: StartScreenAppBar {
        title: "Start"
        helpTopic: "Start"
    }

    HomeScreenState {
        id: homeState
    }

    TouchAndMouseScrollView {
        anchors.fill: parent

        Column {
            x: (parent.width - width) / 2
            width: Math.min(parent.width - 32, 800)
            topPadding: 16
            bottomPadding: 16
            spacing: 12

            Label {
                objectName: "greeting"
                width: parent.width
                text: homeState.greeting(screen.accountBloc.vorname, screen.accountBloc.name)
                font.pixelSize: 22
                font.bold: true
                wrapMode: Text.Wrap
            }

            SettingsCard {
                objectName: "cardZaehlerAblesen"
                width: parent.width
                visible: screen.accountBloc.kannAblesen
                label: "Zähler ablesen"
                iconCodePoint: 0xE73A // real estate agent
                onClicked: screen.startState.selectTab("Ablesen", 1)
            }

            SettingsCard {
                objectName: "cardHeuteAbgelesen"
                width: parent.width
                visible: screen.accountBloc.kannAblesen
                label: "Heute abgelesen"
                iconCodePoint: 0xE889 // history
                onClicked: screen.StackView.view.push(dayReadingsScreen)
            }

            SettingsCard {
                objectName: "cardVerbraeuche"
                width: parent.width
                visible: screen.isMieter
                label: "Verbräuche"
                iconCodePoint: 0xEF55 // local fire department
                onClicked: {
                    if (Platform.isDesktop)
                        homeState.openStatisticsInBrowser()
                    else
                        screen.startState.selectTab("Verbrauch", 2)
                }
            }

            SettingsCard {
                objectName: "cardHochladen"
                width: parent.width
                visible: !screen.isMieter
                label: "Zählerdatei hochladen"
                iconCodePoint: 0xE2C3 // cloud upload
                onClicked: screen.startState.selectTab("Hochladen", 2)
            }

            SettingsCard {
                objectName: "cardBox"
                width: parent.width
                visible: !screen.isMieter && Globals.isTest
                label: "Tessaria.Box"
                iconCodePoint: 0xE1A7 // bluetooth
                onClicked: screen.startState.selectTab("Box", 3)
            }

            // The logout (7 parts of the width) and the settings (3 parts), after a gap.
            Item {
                width: parent.width
                height: 80 + 12

                SettingsCardDynamic {
                    objectName: "cardAbmelden"
                    y: 12
                    width: (parent.width - 12) * 0.7
                    label: "Abmelden"
                    iconCodePoint: 0xE9BA // logout
                    cardHeight: 80
                    onClicked: homeState.logout()
                }

                SettingsCardDynamic {
                    objectName: "cardEinstellungen"
                    y: 12
                    x: parent.width - width
                    width: (parent.width - 12) * 0.3
                    Accessible.name: "Einstellungen"
                    label: ""
                    iconCodePoint: 0xE8B8 // settings
                    cardHeight: 80
                    onClicked: screen.StackView.view.push(settingScreen)
                }
            }

            SavedZaehlerWerte {
                width: parent.width
                count: SavedPostsCubit.count
                onShowQueueRequested: screen.StackView.view.push(offlineQueueScreen)
            }
        }
    }

    Component {
        id: offlineQueueScreen

        OfflineQueueScreen {}
    }

    Component {
        id: dayReadingsScreen

        DayReadingsScreen {}
    }

    Component {
        id: settingScreen

        SettingScreen {}
    }
}
