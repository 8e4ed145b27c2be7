import QtQuick
import QtQuick.Controls

// A scrolling page that follows the finger and the mouse alike (Qt's ScrollView
// does not scroll when dragged with a mouse). Its children are laid out in the
// content item; give them `width: parent.width`. ListView and Flickable drag with
// both already.
Flickable {
    objectName: "touchAndMouseScrollView"
    clip: true
    contentWidth: width
    contentHeight: contentItem.childrenRect.height
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
}
