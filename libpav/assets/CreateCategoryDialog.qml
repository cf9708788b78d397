import wm.rillwork 1.0

Dialog {
    id: dialog
    objectName: "createCategoryDialog"
    property bool rightButtonEnabled: false
    property bool showDuplicateError: false
    property string dialogTitle: qsTr("New Category")
    property string actionLabel: qsTr("Create")
    Container {
        objectName: "root"
        Label { text: dialog.dialogTitle; textStyle.fontWeight: 2 }
        Container { objectName: "contentContainer" }
        Label {
            objectName: "duplicateCategoryNameError"
            text: qsTr("A category with this name already exists.")
            visible: dialog.showDuplicateError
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
                enabled: dialog.rightButtonEnabled
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
        }
    }
}
