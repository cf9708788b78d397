import wm.rillwork 1.0

Dialog {
    objectName: "setupWithoutRestoreDialog"
    Container {
        Label {
            objectName: "heading"
            text: qsTr("Continue Without Restoring?")
            textStyle.fontWeight: 2
        }
        Label {
            text: qsTr("Your earlier PAV data will not be restored.")
            multiline: true
        }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Button {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                horizontalAlignment: 3
                appearance: 2
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Button {
                objectName: "actionButton"
                text: qsTr("Continue")
                horizontalAlignment: 3
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
