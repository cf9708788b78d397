import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "addNewListCategoryDialog"
    property bool rightButtonEnabled: false
    Container {
        objectName: "root"
        Label { text: qsTr("New Category"); textStyle.fontWeight: 2 }
        Container { objectName: "contentContainer" }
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
                text: qsTr("OK")
                enabled: dialog.rightButtonEnabled
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
