import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "addNewAssignedToDialog"
    Container {
        objectName: "root"
        Label { text: qsTr("Assign To"); textStyle.fontWeight: 2 }
        TextField { objectName: "assignTo"; hintText: qsTr("Name of the person") }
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
                // Enabled by the dialog once a name is typed.
                enabled: false
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
