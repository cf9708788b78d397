import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "downloadInviteIgnoreDialog"
    property string contactName
    property string tpaName
    property alias blockContact: contactBox.checked
    property alias blockApp: appBox.checked
    Container {
        objectName: "root"
        Label {
            textFormat: 1
            text: qsTr("Ignore Invitation")
        }
        CheckBox {
            id: contactBox
            objectName: "blockContactCheckBox"
            text: qsTr("Ignore future invitations from %1").arg(dialog.contactName)
        }
        CheckBox {
            id: appBox
            objectName: "blockAppCheckBox"
            text: qsTr("Ignore future invitations for %1").arg(dialog.tpaName)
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
