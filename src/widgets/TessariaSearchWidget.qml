import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The property search field: a card with a search button, the text field and, while
// the field holds text, a clear button. A search of three characters or more, and a
// clear, store the text under `settingsKey` and then refresh `bloc`'s list; the
// stored text outlives the field, which starts empty each time it is made.
Item {
    id: widget

    property string settingsKey: "searchLS"
    property GetLSBloc bloc
    // The outer spacing above the card.
    property real topSpacing: 0
    readonly property alias text: field.text

    implicitHeight: topSpacing + card.height

    function search() {
        if (field.text.length < 3) {
            SearchFieldState.validateSearchField(field.text)
            return
        }
        send(field.text)
    }

    function submit() {
        if (field.text.length > 2)
            send(field.text)
        else
            SearchFieldState.validateSearchField(field.text)
    }

    function clear() {
        field.clear()
        send("")
    }

    // The store has completed when it returns, so the holder reads the new text.
    function send(searchText) {
        SearchFieldState.storeSearchText(settingsKey, searchText)
        if (bloc)
            bloc.refresh()
    }

    ListCard {
        id: card

        y: widget.topSpacing
        width: parent.width
        height: 52

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            spacing: 0

            ToolButton {
                objectName: "searchButton"
                Accessible.name: "Suchen"
                contentItem: FontIcon {
                    codePoint: 0xe8b6 // search
                    color: ThemeBloc.accent
                }
                onClicked: widget.search()
            }

            TextField {
                id: field

                objectName: "searchField"
                Layout.fillWidth: true
                placeholderText: "Liegenschaften suchen"
                selectByMouse: true
                inputMethodHints: Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeySearch
                Accessible.name: "Liegenschaften suchen"
                background: null
                onAccepted: widget.submit()
            }

            ToolButton {
                objectName: "clearSearchButton"
                visible: field.text !== ""
                Accessible.name: "Suche leeren"
                contentItem: FontIcon {
                    codePoint: 0xe5cd // close
                    color: ThemeBloc.text
                }
                onClicked: widget.clear()
            }
        }
    }
}
