import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// Step 1's property area, shown once a file is chosen: the step line, the property
// search and the properties with a box data point, by the state of `lsBloc`.
ColumnLayout {
    id: area

    property GetLSBloc lsBloc
    property VBoxLSState lsState

    signal uploadRequested(var property)

    spacing: 8

    Label {
        objectName: "stepTwoText"
        Layout.fillWidth: true
        text: "Schritt 2: Wählen Sie einen Datenpunkt aus."
        wrapMode: Text.Wrap
        font.pixelSize: 16
        color: Globals.accentColor
    }

    TessariaSearchWidget {
        Layout.fillWidth: true
        settingsKey: "searchLS"
        bloc: area.lsBloc
    }

    ListArea {
        objectName: "boxLSListArea"
        Layout.fillWidth: true
        Layout.fillHeight: true
        status: area.lsBloc.status
        errorMessage: area.lsBloc.errorMessage
        list: RefreshableListView {
            objectName: "boxLSList"
            spacing: 8
            model: area.lsBloc.list
            onRefreshRequested: area.lsBloc.refresh()
            delegate: BoxPropertyCard {
                required property int index
                required nr
                required strasse
                required plzOrt

                width: ListView.view.width
                uploadEnabled: FileCubit.ready && !area.lsState.busy
                onUploadRequested: area.uploadRequested(area.lsBloc.list.get(index))
            }
        }
    }
}
