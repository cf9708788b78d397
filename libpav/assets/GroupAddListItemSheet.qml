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
        // Its drop-downs open with many categories or members pass the screen: it scrolls.
        ScrollView {
            Container {
                objectName: "root"
                Label { objectName: "listTitle" }
                DropDown {
                    objectName: "listDropDown"
                    title: qsTr("List")
                }
                Container { objectName: "itemContainer" }
                DropDown {
                    objectName: "categoryDropDown"
                    title: qsTr("Category")
                }
                DropDown {
                    objectName: "priorityDropDown"
                    title: qsTr("Priority")
                    Option { text: qsTr("Low"); value: "Low" }
                    Option { text: qsTr("Normal"); value: "Normal" }
                    Option { text: qsTr("High"); value: "High" }
                }
                DropDown {
                    objectName: "assignToDropDown"
                    title: qsTr("Assign to")
                }
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    Label {
                        text: qsTr("Due date")
                        verticalAlignment: 1
                        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    }
                    ToggleButton { id: dueDateToggle; objectName: "assignDueDateToggle" }
                }
                // Without a due date there is no date to show.
                DateTimePicker { objectName: "dueDatePicker"; visible: dueDateToggle.checked }
                Label { objectName: "createdBy" }
                Label { objectName: "lastEditedBy" }
            }
        }
    }
}
