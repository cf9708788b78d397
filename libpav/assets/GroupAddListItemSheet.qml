import wm.rillwork 1.0

Sheet {
    id: sheet
    objectName: "groupAddListItemSheet"
    Page {
        objectName: "groupAddListItemPage"
        titleBar: TitleBar {
            objectName: "titleBar"
            dismissAction: ActionItem {
                objectName: "cancelButton"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                objectName: "addButton"
                enabled: false
            }
        }
        Container {
            objectName: "root"
            Label { objectName: "listTitle" }
            DropDown { objectName: "listDropDown" }
            Container { objectName: "itemContainer" }
            DropDown { objectName: "categoryDropDown" }
            DropDown {
                objectName: "priorityDropDown"
                Option { text: qsTr("Low"); value: "Low" }
                Option { text: qsTr("Normal"); value: "Normal" }
                Option { text: qsTr("High"); value: "High" }
            }
            DropDown { objectName: "assignToDropDown" }
            ToggleButton { objectName: "assignDueDateToggle" }
            DateTimePicker { objectName: "dueDatePicker" }
            Label { objectName: "createdBy" }
            Label { objectName: "lastEditedBy" }
        }
    }
}
