import QtQuick
import QtQuick.Controls
import Tessaria

// The navigator of one tab: every screen opened inside the tab goes onto it, so the
// bottom bar stays visible. Its first screen, chosen by the tab name, is made the
// first time the tab is shown.
StackView {
    id: navigator

    property string tabName
    property bool shown: false
    property StartScreenState startState
    property GetAccountBloc accountBloc

    function showFirstScreen() {
        if (!shown || depth > 0)
            return
        switch (tabName) {
        case "Start":
            push(homeScreen, {startState: startState, accountBloc: accountBloc}, StackView.Immediate)
            break
        case "Ablesen":
            push(liegenschaftenScreen, {}, StackView.Immediate)
            break
        case "Verbrauch":
            push(statisticsScreen, {}, StackView.Immediate)
            break
        case "Hochladen":
            push(uploadScreen, {}, StackView.Immediate)
            break
        case "Box":
            push(boxScreen, {}, StackView.Immediate)
            break
        }
    }

    objectName: "navigator" + tabName
    visible: shown
    focus: shown
    onShownChanged: showFirstScreen()
    Component.onCompleted: showFirstScreen()

    // Made with the navigator's start state and account holder (a component sees
    // nothing of the navigator).
    Component {
        id: homeScreen

        HomeScreen {}
    }

    Component {
        id: liegenschaftenScreen

        LiegenschaftenScreen {}
    }

    // In the statistics module, loaded when the tab is first shown.
    Component {
        id: statisticsScreen

        FeatureLoader {
            screen: AppScreens.StatisticsScreen
        }
    }

    Component {
        id: uploadScreen

        VBoxLSAuswahlScreen {}
    }

    // In the Bluetooth module, loaded when the box tab is first shown.
    Component {
        id: boxScreen

        FeatureLoader {
            screen: AppScreens.BoxArea
        }
    }
}
