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
            textFormat: 1
            text: dialog.dialogTitle
        }
        Label {
            objectName: "dialogTextLabel"
            textFormat: 1
            multiline: true
            text: dialog.labelText
        }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        }
        Button {
            objectName: "actionButton"
            text: dialog.actionLabel
        }
    }
}
