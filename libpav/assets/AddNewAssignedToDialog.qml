import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "addNewAssignedToDialog"
    Container {
        objectName: "root"
        Label { text: qsTr("Assign To") }
        TextField { id: assignTo; objectName: "assignTo"; hintText: qsTr("Name of the person") }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Button {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: dialog.close()
                appearance: 2
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Button {
                objectName: "actionButton"
                text: qsTr("OK")
                // A name of blanks names no one.
                enabled: assignTo.text.trim().length > 0
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
