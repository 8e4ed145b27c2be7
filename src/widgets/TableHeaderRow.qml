import QtQuick

// The header row of a record table. Its cells stand over the cells of the rows: a
// row (RecordRow) places its cells inside its padding, so the header keeps the same
// inset on both sides and its cells share `cellsWidth` as the rows' cells share theirs.
Row {
    readonly property real cellsWidth: width - leftPadding - rightPadding

    // RecordRow's padding.
    leftPadding: 8
    rightPadding: 8
}
