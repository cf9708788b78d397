import wm.rillwork 1.0

// A thumbnail filling its square cell, its marks over its corners: unseen at the top, liked at the
// foot, the comment count at the bottom left.
Container {
    objectName: "groupPictureListItem"
    property bool isHighlight: false
    layout: DockLayout {}
    horizontalAlignment: 3
    verticalAlignment: 3
    Container { objectName: "highlightContainer"; horizontalAlignment: 3; verticalAlignment: 3 }
    Container { objectName: "pressedHighlightContainer"; horizontalAlignment: 3; verticalAlignment: 3 }
    ImageView { objectName: "image"; horizontalAlignment: 3; verticalAlignment: 3; scalingMethod: 3 }
    ImageView {
        objectName: "splat"
        imageSource: "asset:///images/splat54x54.png"
        visible: false
        preferredWidth: 54
        preferredHeight: 54
        horizontalAlignment: 2
        verticalAlignment: 0
        rightMargin: 6
        topMargin: 6
    }
    ImageView {
        objectName: "favorite"
        imageSource: "asset:///images/GroupsGeneral/liked54x54.png"
        visible: false
        preferredWidth: 54
        preferredHeight: 54
        horizontalAlignment: 2
        verticalAlignment: 2
        rightMargin: 6
        bottomMargin: 6
    }
    Container {
        objectName: "containerBubble"
        visible: false
        horizontalAlignment: 0
        verticalAlignment: 2
        leftPadding: 8
        bottomPadding: 6
        Label { objectName: "labelNbComments"; textStyle.fontWeight: 2; textStyle.fontSize: 80 }
    }
}
