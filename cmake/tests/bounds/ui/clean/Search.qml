import wm.rillwork 1.0

Container {
    TextField { objectName: "search"; hintText: qsTr("Search") }
}
