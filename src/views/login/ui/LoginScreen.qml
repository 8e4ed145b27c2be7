import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// The screen shown while no session is open: log in with a user name or PIN (and,
// in the second step, a password) or, on phones and tablets, with a login QR code.
// Checks at start and on every return to the foreground whether the service still
// accepts the installed version.
Page {
    id: screen

    // Shrinks while the on-screen keyboard is up (phones and tablets).
    property real logoHeight: 125

    // The box search screen was asked for (only offered in test builds).
    signal boxScreenRequested()

    // Follows the on-screen keyboard: a smaller logo while it is shown.
    function followKeyboard(visible) {
        AppConsole.print("Keyboard: " + visible)
        if (screen.visible)
            logoHeight = screen.height * (visible ? 0.1 : 0.2)
    }

    function submit() {
        if (!loginBloc.loading)
            screenState.anmelden()
    }

    function focusPasswordIfShown() {
        if (screenState.focusPassword && passwordField.visible)
            passwordField.input.forceActiveFocus()
    }

    objectName: "loginScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }

    Component.onCompleted: {
        versionCheck.check()
        screenState.start()
        ThemeBloc.selectStoredTheme()
        if (!Platform.isMobile)
            nameField.input.forceActiveFocus()
    }

    LoginBloc {
        id: loginBloc
    }

    LoginScreenState {
        id: screenState

        loginBloc: loginBloc
    }

    VersionCheck {
        id: versionCheck
    }

    // Checks the version again whenever the app comes back to the foreground
    // (not when it first gets there: the start has checked).
    Connections {
        property bool wasActive: Application.state === Qt.ApplicationActive
        property bool wentAway: false

        target: Qt.application

        function onStateChanged(state) {
            if (state !== Qt.ApplicationActive) {
                wentAway = wasActive
                return
            }
            if (wentAway)
                versionCheck.check()
            wasActive = true
            wentAway = false
        }
    }

    Connections {
        // Untyped: the QML tools know Qt.inputMethod only as a QObject, without its
        // visible property.
        readonly property var inputMethod: Qt.inputMethod

        target: inputMethod
        enabled: Platform.isMobile

        function onVisibleChanged() {
            screen.followKeyboard(inputMethod.visible)
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content

            x: 16
            y: 24
            width: scroller.width - 32
            spacing: 16

            Image {
                id: logo

                property real animatedHeight: screen.logoHeight

                objectName: "loginLogo"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 300
                Layout.preferredHeight: animatedHeight
                fillMode: Image.PreserveAspectFit
                // Decoded beside the first frame, not before it.
                asynchronous: true
                source: "qrc:/qt/qml/Tessaria/assets/images/tessaria_logo_full.png"
                Accessible.ignored: true

                Behavior on animatedHeight {
                    NumberAnimation {
                        duration: 1700
                        easing.type: Easing.OutElastic
                    }
                }
            }

            Pane {
                objectName: "loginCard"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 500
                Layout.preferredWidth: 500
                padding: 20
                Material.background: ThemeBloc.surface
                background: RaisedBackground {
                    color: ThemeBloc.surface
                    elevation: 4
                }

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 12

                    Label {
                        objectName: "loginHeading"
                        text: "Anmelden"
                        font.pixelSize: 20
                        color: ThemeBloc.heading
                        Accessible.role: Accessible.Heading
                    }

                    LoginTextField {
                        id: nameField

                        Layout.fillWidth: true
                        label: "Nutzername oder Pin"
                        errorText: loginBloc.usernameError
                        inputName: "nameField"
                        errorName: "nameError"
                        text: screenState.nameText
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        enterKeyType: Qt.EnterKeyNext
                        onTextEdited: text => {
                            screenState.nameText = text
                            loginBloc.changeUsername(text)
                        }
                        onAccepted: screen.submit()
                    }

                    LoginTextField {
                        id: passwordField

                        Layout.fillWidth: true
                        visible: screenState.passwordVisible
                        label: "Passwort"
                        errorText: loginBloc.passwordError
                        inputName: "passwordField"
                        errorName: "passwordError"
                        text: screenState.passwordText
                        echoMode: TextInput.Password
                        passwordCharacter: "•"
                        inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                          | Qt.ImhNoAutoUppercase
                        enterKeyType: Qt.EnterKeyGo
                        onTextEdited: text => {
                            screenState.passwordText = text
                            loginBloc.changePassword(text)
                        }
                        onAccepted: screen.submit()
                        onVisibleChanged: screen.focusPasswordIfShown()
                    }

                    CheckBox {
                        objectName: "rememberLoginBox"
                        text: "Login speichern"
                        checked: screenState.rememberLogin
                        leftPadding: 0
                        Accessible.name: text
                        onToggled: {
                            screenState.rememberLogin = checked
                            screen.focusPasswordIfShown()
                        }
                    }

                    ProgressBar {
                        objectName: "loginProgress"
                        Layout.fillWidth: true
                        visible: loginBloc.loading
                        indeterminate: true
                        Accessible.name: "Anmeldung läuft"
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12

                        Item {
                            Layout.fillWidth: true
                        }

                        LoginButton {
                            objectName: "qrLoginButton"
                            visible: Platform.isMobile
                            enabled: !loginBloc.loading
                            text: "QR-Login"
                            iconCodePoint: 0xf206 // qr_code_scanner
                            backgroundColor: Globals.yellowColor
                            textColor: Globals.blackColor
                            onClicked: screenState.qrLogin()
                        }

                        LoginButton {
                            objectName: "anmeldenButton"
                            enabled: !loginBloc.loading
                            text: "Anmelden"
                            backgroundColor: Globals.greenColor
                            textColor: Globals.whiteColor
                            onClicked: screen.submit()
                        }
                    }
                }
            }

            Loader {
                active: Globals.isTest
                visible: active
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 500
                Layout.preferredWidth: 500
                Layout.preferredHeight: implicitHeight

                sourceComponent: SettingsCardDynamic {
                    objectName: "boxCard"
                    label: "Tessaria.Box"
                    iconCodePoint: 0xe1a7 // bluetooth
                }
                // The card is made in a component of its own, which sees nothing of the screen.
                onLoaded: (item as SettingsCardDynamic).clicked.connect(screen.boxScreenRequested)
            }
        }
    }

    VersionNumberWidget {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    onBoxScreenRequested: boxArea.active = true

    // The box area over the login screen, with its own navigator; the back chevron
    // of its first screen (or Escape, or the system back) leads back to the login.
    // The navigator is made in a component of its own, which sees nothing of the
    // screen: it and its screens close the area as their loader.
    Loader {
        id: boxArea

        objectName: "loginBoxArea"
        anchors.fill: parent
        active: false
        z: 10

        sourceComponent: StackView {
            id: boxNavigator

            focus: true
            Component.onCompleted: push(adapterScreen, {}, StackView.Immediate)

            Shortcut {
                sequences: ["Back", "Esc"]
                onActivated: {
                    if (boxNavigator.depth > 1)
                        boxNavigator.pop()
                    else
                        (boxNavigator.parent as Loader).active = false
                }
            }

            // In the Bluetooth module, loaded when the area is first opened.
            Component {
                id: adapterScreen

                FeatureLoader {
                    screen: AppScreens.BoxArea
                    closable: true
                    onCloseRequested: (StackView.view.parent as Loader).active = false
                }
            }
        }
    }

    // Made only when needed: a dialog made before the screen has its size gets
    // its own size wrong.
    // The dialog is made with the screen's values (it sees nothing of the screen), which
    // are then bound to it, before it opens.
    Loader {
        function load() {
            setSource("UpdateDialog.qml", {installedVersion: versionCheck.installedVersion, screenWidth: screen.width})
        }

        active: versionCheck.updateRequired
        Component.onCompleted: {
            if (active)
                load()
        }
        onActiveChanged: {
            if (active)
                load()
        }
        onLoaded: {
            const dialog = item as UpdateDialog
            dialog.installedVersion = Qt.binding(() => versionCheck.installedVersion)
            dialog.screenWidth = Qt.binding(() => screen.width)
            dialog.updateChosen.connect(() => versionCheck.update())
            dialog.open()
        }
    }
}
