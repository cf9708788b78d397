import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "channelInvitationMessageDialog"
    Container {
        objectName: "root"
        Label {
            textFormat: 1
            text: qsTr("Invite to Channel")
        }
        Container { objectName: "messageContainer" }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        }
        Button {
            objectName: "actionButton"
            text: qsTr("Send")
        }
    }
}
