import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "channelInvitationMessageDialog"
    Container {
        objectName: "root"
        Label {
            textFormat: 1
            text: qsTr("Invite to Channel")
            textStyle.fontWeight: 2
        }
        Container { objectName: "messageContainer" }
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
                text: qsTr("Send")
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
