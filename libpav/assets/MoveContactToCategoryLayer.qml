import wm.rillwork 1.0

Sheet {
    id: sheet
    objectName: "moveContactToCategoryLayer"
    Page {
        titleBar: TitleBar {
            title: qsTr("Move to Category")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                objectName: "newCategoryAction"
                title: qsTr("New")
            }
        }
        ListView { objectName: "listView" }
    }
}
