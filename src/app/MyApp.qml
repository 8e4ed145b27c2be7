import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The root of the interface: the Windows title bar, the session switch between the
// login screen and the start screen, and the messages drawn above everything.
//
// Phones run in the two portrait orientations only. That is declared in the Android
// manifest and the iOS Info.plist: Qt cannot lock the orientation at run time.
Item {
    id: app

    // True while a session is open: the start screen shows, otherwise the login screen.
    readonly property bool sessionValid: SessionState.sessionValid

    objectName: "myApp"

    Component.onCompleted: {
        AppConsole.print("@@@@-----------build widget tree-------@@@@")
        ThemeBloc.selectStoredTheme()
        SessionState.restoreSession()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The screens and the Windows frame are loaded by their files (AppScreens), so
        // that each is read only when it is first shown, not all of them at start.
        Loader {
            objectName: "titleBarSlot"
            active: Platform.isWindows
            visible: active
            Layout.fillWidth: true
            source: AppScreens.url(AppScreens.WindowTitleBar)
        }

        // The session switch: a new screen at every change of the session.
        Loader {
            id: sessionSwitch

            objectName: "sessionSwitch"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: messageHost.occupiedBottom
            source: AppScreens.url(app.sessionValid ? AppScreens.StartScreen : AppScreens.LoginScreen)
        }
    }

    // Files dropped on the window wait in the upload area, as shared files do.
    DropArea {
        objectName: "fileDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: drop => {
            if (!drop.hasUrls)
                return
            FileCubit.receiveDroppedUrls(drop.urls)
            drop.acceptProposedAction()
        }
    }

    // The camera module's scanner view, made once the first scan has loaded the module.
    FeatureLoader {
        objectName: "scannerSlot"
        anchors.fill: parent
        z: 900
        screen: AppScreens.CameraScanner
        loadsModule: false
    }

    MessageHost {
        id: messageHost

        anchors.fill: parent
    }

    Loader {
        anchors.fill: parent
        z: 2000
        active: Platform.isWindows
        source: AppScreens.url(AppScreens.WindowResizeBorders)
    }

    FocusRelease {
        window: app.Window.window
        focusTarget: app
    }
}
