import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "confirmGroupDeleteDialog"
    // The action says what it does: deleting for everyone once the box is checked.
    property string actionLabel: deleteCheckBox.checked ? qsTr("Delete Group") : qsTr("Leave Group")
    Container {
        objectName: "root"
        Label {
            objectName: "dialogTitle"
            textStyle.fontWeight: 2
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
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            ImageToggleButton {
                id: deleteCheckBox
                objectName: "deleteCheckBox"
                verticalAlignment: 1
                imageSourceDefault: "asset:///images/GroupsGeneral/checkbox_unchecked.png"
                imageSourceChecked: "asset:///images/GroupsGeneral/checkbox_checked.png"
            }
            Label {
                text: qsTr("Delete the group for everyone")
                multiline: true
                verticalAlignment: 1
                leftMargin: 8
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                // Its text toggles the box too, as a check box's label does.
                gestureHandlers: TapHandler { onTapped: deleteCheckBox.checked = !deleteCheckBox.checked }
            }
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
