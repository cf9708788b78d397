import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "ignoreInvitationLayer"
    property string contactName
    property alias sendDecline: declineBox.checked
    property alias block: blockBox.checked
    Container {
        objectName: "root"
        Label {
            textFormat: 1
            text: qsTr("Ignore Invitation")
            textStyle.fontWeight: 2
        }
        Label {
            objectName: "contactNameLabel"
            textFormat: 1
            multiline: true
            text: qsTr("Ignore the invitation from %1?").arg(dialog.contactName)
        }
        CheckBox {
            id: declineBox
            objectName: "sendDeclineCheckBox"
            text: qsTr("Send decline notice")
        }
        CheckBox {
            id: blockBox
            objectName: "blockCheckBox"
            text: qsTr("Block future invitations")
        }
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
                text: qsTr("Ignore")
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
