import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "addNewListCategoryDialog"
    property bool rightButtonEnabled: false
    Container {
        objectName: "root"
        Label { text: qsTr("New Category") }
        Container { objectName: "contentContainer" }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        }
        Button {
            objectName: "actionButton"
            text: qsTr("OK")
            enabled: dialog.rightButtonEnabled
        }
    }
}
