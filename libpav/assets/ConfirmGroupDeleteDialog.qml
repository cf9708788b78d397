import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "confirmGroupDeleteDialog"
    property string actionLabel: qsTr("Leave Group")
    Container {
        objectName: "root"
        Label {
            objectName: "dialogTitle"
            textFormat: 1
        }
        Label {
            objectName: "lastMemberLabel"
            textFormat: 1
            multiline: true
            visible: false
            text: qsTr("You are the last member of this group. Leaving deletes it.")
        }
        Container {
            objectName: "deleteGroupOption"
            ImageToggleButton { objectName: "deleteCheckBox" }
            Label { text: qsTr("Delete the group for everyone") }
        }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Button {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                appearance: 2
                onClicked: dialog.close()
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Button {
                objectName: "actionButton"
                text: actionLabel
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
