import wm.rillwork 1.0

Sheet {
    id: sheet
    objectName: "groupAddListSheet"
    Page {
        titleBar: TitleBar {
            title: qsTr("New List")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                objectName: "createAction"
                title: qsTr("Create")
                enabled: false
            }
        }
        Container {
            objectName: "root"
            Container { objectName: "titleContainer" }
        }
    }
}
