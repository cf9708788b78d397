import wm.rillwork 1.0

Sheet {
    id: statusSheet
    objectName: "customStatusEditorSheet"
    property bool busySet: false
    Page {
        titleBar: TitleBar {
            title: qsTr("Custom Status")
            dismissAction: ActionItem {
                objectName: "closeAction"
                title: qsTr("Close")
                onTriggered: statusSheet.close()
            }
        }
        actions: [
            ActionItem { objectName: "addStatusAction"; title: qsTr("Add") }
        ]
        Container {
            Container { objectName: "addStatusContainer"; visible: false }
            ListView { objectName: "customStatusListView" }
        }
    }
}
