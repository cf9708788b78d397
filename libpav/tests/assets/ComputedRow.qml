import wm.rillwork 1.0

Container {
    objectName: "rowRoot"
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Label { objectName: "text" }
}
