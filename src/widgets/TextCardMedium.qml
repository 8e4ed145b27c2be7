import QtQuick

// One line, left to right, cut with an ellipsis.
CardText {
    font.pixelSize: 17
    wrapMode: Text.NoWrap
    maximumLineCount: 1
    elide: Text.ElideRight
    horizontalAlignment: Text.AlignLeft
    LayoutMirroring.enabled: false
}
