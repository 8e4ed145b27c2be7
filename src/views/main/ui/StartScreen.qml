import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The screen of an open session. Loads the account, then shows one navigator per
// tab (only the current one visible; the hidden ones keep their screens) and the
// bottom bar. Until the account is there it shows the loader.
Page {
    id: screen

    // Named so that the navigators' properties of the same names do not hide them.
    readonly property StartScreenState tabs: startState
    readonly property GetAccountBloc account: accountBloc

    objectName: "startScreen"
    focus: true
    background: Rectangle {
        color: ThemeBloc.background
    }

    function followAccount() {
        switch (accountBloc.status) {
        case GetAccountBloc.Init:
            accountBloc.fetchAccData()
            break
        case GetAccountBloc.Error:
            // An expired session ends in the login screen; otherwise the error stays
            // on show with a way to try again and the logout.
            accountBloc.checkConnection()
            break
        case GetAccountBloc.Loaded:
            startState.buildTabs(accountBloc)
            break
        }
    }

    function navigatorOf(tabName) {
        for (let i = 0; i < navigators.count; ++i) {
            const navigator = navigators.itemAt(i)
            if (navigator && navigator.tabName === tabName)
                return navigator
        }
        return null
    }

    // The system back button (and Escape on desktops): closes the top screen of the
    // current tab; on a tab's first screen goes to "Start"; on Start's first screen
    // lets a phone close the app.
    function goBack() {
        const navigator = navigators.itemAt(startState.currentTabIndex) as StackView
        if (navigator && navigator.depth > 1) {
            if (screen.mayLeaveTop(navigator))
                navigator.pop()
            return
        }
        if (!startState.backFromFirstScreen() && Platform.isMobile)
            Qt.quit()
    }

    // Whether the top screen of `navigator` may be closed now; a screen that must ask
    // first (GuardedPage) is asked, and closes itself once the user agrees.
    function mayLeaveTop(navigator) {
        const guarded = navigator.currentItem as GuardedPage
        return !guarded || guarded.mayLeave()
    }

    StartScreenState {
        id: startState

        onFirstScreenRequested: tabName => {
            const navigator = screen.navigatorOf(tabName)
            if (navigator && screen.mayLeaveTop(navigator))
                navigator.pop(null)
        }
    }

    GetAccountBloc {
        id: accountBloc

        onStateChanged: screen.followAccount()
    }

    Component.onCompleted: followAccount()

    Shortcut {
        sequences: ["Back", "Esc"]
        enabled: startState.hasAccount
        onActivated: screen.goBack()
    }

    CircularLoader {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !startState.hasAccount && accountBloc.status !== GetAccountBloc.Error
    }

    HomeScreenState {
        id: session
    }

    Column {
        objectName: "accountErrorView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 500)
        spacing: 16
        visible: !startState.hasAccount && accountBloc.status === GetAccountBloc.Error

        Label {
            objectName: "accountErrorText"
            width: parent.width
            text: accountBloc.errorMessage
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }

        Button {
            objectName: "retryAccountButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Erneut versuchen"
            Accessible.name: text
            onClicked: accountBloc.fetchAccData()
        }

        Button {
            objectName: "errorLogoutButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Abmelden"
            Accessible.name: text
            flat: true
            onClicked: session.logout()
        }
    }

    Item {
        anchors.fill: parent
        visible: startState.hasAccount

        Repeater {
            id: navigators

            model: startState.navigators

            TabNavigation {
                required property string modelData
                required property int index
                // The navigators lie in the item above, in the screen's content item.
                readonly property StartScreen screen: parent.parent.parent as StartScreen

                anchors.fill: parent
                tabName: modelData
                shown: startState.currentTabIndex === index
                startState: screen.tabs
                accountBloc: screen.account
            }
        }
    }

    footer: BottomBar {
        visible: startState.hasAccount
        startState: startState
    }
}
