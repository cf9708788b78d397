import wm.rillwork 1.0

Container {
    objectName: "gridListItem"
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    ImageView { objectName: "image" }
    ImageView { objectName: "splat"; visible: false }
    Label { objectName: "label" }
}
