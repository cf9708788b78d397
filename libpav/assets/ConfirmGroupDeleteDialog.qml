import wm.rillwork 1.0

Dialog {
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
        Button {
            objectName: "actionButton"
            text: actionLabel
        }
    }
}
