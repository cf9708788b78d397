import wm.rillwork 1.0

Container {
    objectName: "setupWmidError"
    Label {
        objectName: "heading"
        text: qsTr("Unable to Complete Setup")
        textStyle.fontWeight: 2
        textStyle.fontSize: 110
    }
    Label {
        text: qsTr("Your Wintermoss ID could not be verified.")
        multiline: true
    }
    Label {
        text: qsTr("Settings opens your Wintermoss ID settings, where you can sign in again.")
        multiline: true
    }
    Button {
        objectName: "settings"
        text: qsTr("Settings")
        horizontalAlignment: 3
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
        horizontalAlignment: 3
    }
}
