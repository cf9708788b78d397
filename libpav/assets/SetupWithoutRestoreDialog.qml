import wm.rillwork 1.0

Dialog {
    objectName: "setupWithoutRestoreDialog"
    Container {
        Label {
            text: qsTr("Your earlier PAV data will not be restored.")
            multiline: true
        }
        Button {
            objectName: "actionButton"
            text: qsTr("Continue")
        }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
        }
    }
}
