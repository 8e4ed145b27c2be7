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
        color: ThemeBloc.accent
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
        rows: area.lsBloc.list
        rowsEnabled: FileCubit.ready && !area.lsState.busy
        onRefreshRequested: area.lsBloc.refresh()
        onRowChosen: row => area.uploadRequested(area.lsBloc.list.get(row))
        list: RefreshableListView {
            id: boxList

            readonly property ListArea listArea: parent ? parent.parent as ListArea : null

            objectName: "boxLSList"
            spacing: 8
            model: listArea?.rows ?? null
            onRefreshRequested: listArea.refreshRequested()
            delegate: BoxPropertyCard {
                id: card

                required property int index
                required nr
                required strasse
                required plzOrt
                readonly property ListArea listArea: (ListView.view as RefreshableListView)?.listArea ?? null

                width: ListView.view.width
                uploadEnabled: card.listArea?.rowsEnabled ?? false
                onUploadRequested: card.listArea.rowChosen(index)
            }
        }
    }
}
