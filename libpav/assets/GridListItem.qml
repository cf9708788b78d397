import wm.rillwork 1.0

Container {
    objectName: "gridListItem"
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    // The picture with the unseen mark over its top corner, the name under it.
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
            rightMargin: 4
            topMargin: 4
        }
    }
    Label { objectName: "label" }
}
