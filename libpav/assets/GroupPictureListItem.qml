import wm.rillwork 1.0

Container {
    objectName: "groupPictureListItem"
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    // The thumbnail with its marks in its corners: unseen at the top, liked at the foot.
    Container {
        layout: DockLayout {}
        ImageView { objectName: "image" }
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
    }
    Container {
        objectName: "containerBubble"
        visible: false
        Label { objectName: "labelNbComments" }
    }
}
