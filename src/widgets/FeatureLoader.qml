import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tessaria

// Shows a screen of a feature module (AppScreens), loading the module the first time one of
// its screens is made. When the module cannot be loaded, the screen's place says so
// (FeatureModules.unavailableText) and the rest of the app goes on.
Loader {
    id: loader

    required property int screen
    // False: the screen is made once its module has been loaded for another reason
    // (the camera's scanner view, after the first scan), and never loads the module itself.
    property bool loadsModule: true
    readonly property int feature: AppScreens.feature(screen)
    property bool unavailable: false
    // What the module's screen takes from its place: the navigator the loader is a page of
    // (for the screens it opens), and whether its app bar offers to close it (closeRequested).
    readonly property T.StackView navigator: StackView.view
    property bool closable: false

    signal closeRequested()

    function open() {
        if (FeatureModules.load(feature))
            source = AppScreens.url(screen)
        else
            unavailable = true
    }

    Component.onCompleted: {
        if (loadsModule || FeatureModules.isLoaded(feature))
            open()
    }

    Connections {
        target: FeatureModules
        enabled: !loader.loadsModule && loader.status === Loader.Null
        function onLoaded(loadedFeature) {
            if (loadedFeature === loader.feature)
                loader.open()
        }
    }

    Label {
        objectName: "featureUnavailableText"
        anchors.centerIn: parent
        width: Math.min(loader.width - 40, 400)
        visible: loader.unavailable
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 16
        color: ThemeBloc.text
        text: FeatureModules.unavailableText(loader.feature)
    }
}
