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
            textStyle.fontWeight: 2
        }
        // The names come last on short lines of their own: a check box's text does not wrap.
        Label {
            textFormat: 1
            multiline: true
            text: qsTr("Also ignore future invitations:")
        }
        CheckBox {
            id: contactBox
            objectName: "blockContactCheckBox"
            text: qsTr("From %1").arg(dialog.contactName)
        }
        CheckBox {
            id: appBox
            objectName: "blockAppCheckBox"
            text: qsTr("For %1").arg(dialog.tpaName)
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
