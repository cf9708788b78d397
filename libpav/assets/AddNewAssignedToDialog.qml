import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "addNewAssignedToDialog"
    Container {
        objectName: "root"
        Label { text: qsTr("Assign To") }
        TextField { objectName: "assignTo" }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        }
        Button {
            objectName: "actionButton"
            text: qsTr("OK")
        }
    }
}
