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
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        }
        Button {
            objectName: "actionButton"
            text: qsTr("Delete")
        }
    }
}
