import wm.rillwork 1.0

Container {
    objectName: "setupWmidError"
    Label { text: qsTr("Your Wintermoss ID could not be verified.") }
    Button {
        objectName: "settings"
        text: qsTr("Settings")
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
    }
}
