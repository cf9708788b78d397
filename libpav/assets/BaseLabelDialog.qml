import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "baseLabelDialog"
    property string dialogTitle
    property string labelText
    property string actionLabel: qsTr("OK")
    Container {
        objectName: "root"
        Label {
            objectName: "dialogTitleLabel"
            textStyle.fontWeight: 2
            textFormat: 1
            text: dialog.dialogTitle
        }
        Label {
            objectName: "dialogTextLabel"
            textFormat: 1
            multiline: true
            text: dialog.labelText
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
                text: dialog.actionLabel
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
