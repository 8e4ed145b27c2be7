import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The first screen of the "Hochladen" tab: choose a meter file, then one of the
// properties with a box data point. The file is held by FileCubit, so it stays chosen
// across tabs and a file shared into the app shows up here.
Page {
    id: screen

    objectName: "vBoxLSAuswahlScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: StartScreenAppBar {
        title: "Zählerdatei Upload (1/2)"
        titleSize: 16
        helpTopic: "Datenpunkt-Upload1"
    }

    Component.onCompleted: lsBloc.fetch()

    // The areas are drawn anew at every change of the file, and each time ask for the list.
    Connections {
        target: FileCubit
        function onStateChanged() { lsBloc.fetch() }
    }

    GetLSBloc {
        id: lsBloc

        objectName: "boxLSBloc"
        boxOnly: true
        onStateChanged: {
            if (status === ListStatus.Init)
                lsBloc.fetch()
        }
    }

    VBoxLSState {
        id: lsState

        objectName: "vBoxLSState"
        onDataPointFound: (dataPointId, property) => screen.StackView.view.push(detailedScreen,
                                                                                {dataPointId: dataPointId, property: property})
        onUploadImpossible: message => {
            infoDialog.message = message
            infoDialog.open()
        }
    }

    ColumnLayout {
        x: (parent.width - width) / 2
        width: Math.min(parent.width - 16, 800)
        height: parent.height
        spacing: 16

        UploadFileArea {
            Layout.fillWidth: true
            Layout.topMargin: 16
            lsState: lsState
        }

        BoxPropertyArea {
            objectName: "boxPropertyArea"
            visible: lsState.hasFile
            Layout.fillWidth: true
            Layout.fillHeight: true
            lsBloc: lsBloc
            lsState: lsState
            onUploadRequested: property => lsState.chooseProperty(property)
        }

        Item {
            visible: !lsState.hasFile
            Layout.fillHeight: true
        }
    }

    UploadInfoDialog {
        id: infoDialog

        screenWidth: screen.width
    }

    Component {
        id: detailedScreen

        VBoxDetailed {}
    }
}
