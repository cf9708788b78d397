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
            textStyle.fontWeight: 2
            textFormat: 1
            text: dialogTitle
        }
        Label {
            objectName: "dialogTextLabel"
            textFormat: 1
            multiline: true
            text: labelText
        }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Button {
                objectName: "cancelButton"
                text: dismissLabel
                appearance: 2
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Button {
                objectName: "actionButton"
                text: actionLabel
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
