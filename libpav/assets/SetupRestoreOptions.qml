import wm.rillwork 1.0

Container {
    objectName: "setupRestoreOptions"
    Label { objectName: "email" }
    Button {
        objectName: "Desktop"
        text: qsTr("Restore from a backup file")
    }
    Button {
        objectName: "Email"
        text: qsTr("Restore with an email address")
    }
    Button {
        objectName: "Continue"
        text: qsTr("Continue")
    }
    Label {
        objectName: "LearnMore"
        text: qsTr("Learn more")
    }
    Button {
        objectName: "Exit"
        text: qsTr("Exit")
    }
    Container {
        objectName: "backupFileToast"
        visible: false
    }
}
