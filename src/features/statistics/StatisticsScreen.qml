import QtQuick
import QtQuick.Controls
import Tessaria
import Tessaria.Statistics

// "Verbräuche": the tenant portal's consumption statistics page of the login name,
// inside the app, with the app bar laid over its top. Where the app has no web view
// (a build without Qt WebView) the page opens in the system browser instead.
Page {
    id: screen

    // The session's, unless the screen is made for another.
    property string loginName: StatisticsPage.sessionLoginName()
    readonly property url address: StatisticsPage.address(loginName)
    readonly property bool tablet: Math.min(width, height) >= 550
    // True until the page has finished loading.
    property bool loading: true
    property bool openedInBrowser: false
    property var webView: null

    function openInBrowserInstead() {
        AppConsole.print("No web view available; the statistics page opens in the browser.")
        loading = false
        openedInBrowser = true
        StatisticsPage.openInBrowser(loginName)
    }

    function makeWebView() {
        if (!StatisticsPage.webViewPossible()) {
            openInBrowserInstead()
            return
        }
        try {
            webView = Qt.createQmlObject(
                        "import QtWebView; WebView { objectName: 'statisticsWebView'; anchors.fill: parent }",
                        pageArea, "StatisticsWebView")
        } catch (error) {
            openInBrowserInstead()
            return
        }
        webView.loadingChanged.connect(request => {
            // 0: started; stopped, succeeded and failed all end the loading.
            if (request.status !== 0)
                screen.loading = false
        })
        webView.url = address
    }

    objectName: "statisticsScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    Component.onCompleted: makeWebView()

    // The page extends behind the app bar.
    Item {
        id: pageArea

        anchors.fill: parent
    }

    StartScreenAppBar {
        width: parent.width
        height: screen.tablet ? 65 : 55
        title: "Verbräuche"
        helpTopic: "Mieterportal-Statistiken"
    }

    CircularLoader {
        anchors.centerIn: parent
        visible: screen.loading
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 400)
        spacing: 16
        visible: screen.openedInBrowser

        Label {
            objectName: "openedInBrowserText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 16
            text: "Die Verbrauchsstatistik wurde im Browser geöffnet."
        }
        Button {
            objectName: "openInBrowserButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Im Browser öffnen"
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: StatisticsPage.openInBrowser(screen.loginName)
        }
    }
}
