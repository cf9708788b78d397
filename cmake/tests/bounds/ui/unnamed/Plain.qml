import wm.rillwork 1.0

Container {
    TextField {
        hintText: qsTr("Anything")
        Label { objectName: "inner" }
    }
}
