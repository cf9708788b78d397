import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "deleteContactLayer"
    property string dialogTitle
    property string descriptionLabel
    Container {
        objectName: "root"
        Label { text: dialog.dialogTitle }
        Label { text: dialog.descriptionLabel }
        ImageToggleButton { objectName: "ignore" }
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
