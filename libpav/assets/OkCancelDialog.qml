import wm.rillwork 1.0

Dialog {
    objectName: "okCancelDialog"
    property string dialogTitle
    property string labelText
    property string dismissLabel: qsTr("Cancel")
    property string actionLabel: qsTr("OK")
    Container {
        objectName: "root"
        Label {
            objectName: "dialogTitleLabel"
            textFormat: 1
            text: dialogTitle
        }
        Label {
            objectName: "dialogTextLabel"
            textFormat: 1
            multiline: true
            text: labelText
        }
        Button {
            objectName: "cancelButton"
            text: dismissLabel
        }
        Button {
            objectName: "actionButton"
            text: actionLabel
        }
    }
}
