import wm.rillwork 1.0

Container {
    objectName: "setupSwitchDevices"
    property string wmidEmail
    Label { text: wmidEmail }
    Button {
        objectName: "Switch"
        text: qsTr("Switch")
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
    }
}
