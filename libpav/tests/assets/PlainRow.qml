import wm.rillwork 1.0

Container {
    objectName: "rowRoot"
    property bool isHighlight: false
}
