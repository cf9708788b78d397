import wm.rillwork 1.0

Container {
    objectName: "groupPictureListItem"
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    ImageView { objectName: "image" }
    ImageView { objectName: "splat"; visible: false }
    ImageView { objectName: "favorite"; visible: false }
    Container {
        objectName: "containerBubble"
        visible: false
        Label { objectName: "labelNbComments" }
    }
}
