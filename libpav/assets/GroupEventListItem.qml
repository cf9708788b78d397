import wm.rillwork 1.0

Container {
    objectName: "groupEventListItem"
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Label { objectName: "groupEventNameTextArea" }
    Label { objectName: "groupEventTimeTextArea" }
    Label { objectName: "groupEventLocationTextArea"; visible: false }
    ImageView { objectName: "splat"; visible: false }
}
