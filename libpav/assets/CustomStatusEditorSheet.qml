import wm.rillwork 1.0

Sheet {
    objectName: "customStatusEditorSheet"
    property bool busySet: false
    Page {
        titleBar: TitleBar { title: qsTr("Custom Status") }
        actions: [
            ActionItem { objectName: "addStatusAction"; title: qsTr("Add") }
        ]
        Container {
            Container { objectName: "addStatusContainer"; visible: false }
            ListView { objectName: "customStatusListView" }
        }
    }
}
