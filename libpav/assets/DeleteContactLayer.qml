import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "deleteContactLayer"
    property string dialogTitle
    property string descriptionLabel
    Container {
        objectName: "root"
        Label {
            objectName: "titleLabel"
            textStyle.fontWeight: 2
            textFormat: 1
            text: dialog.dialogTitle
        }
        Label {
            objectName: "descriptionLabel"
            textFormat: 1
            multiline: true
            text: dialog.descriptionLabel
        }
        // Unchecked: a plain delete. Checked: the contacts are blocked as well.
        CheckBox {
            objectName: "ignore"
            text: qsTr("Add to Blocked list")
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
                text: qsTr("Delete")
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
