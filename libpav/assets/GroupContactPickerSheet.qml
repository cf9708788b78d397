import wm.rillwork 1.0

Sheet {
    objectName: "groupContactPickerSheet"
    property string titleText: qsTr("Select Members")
    Page {
        titleBar: TitleBar { title: titleText }
        actions: [
            ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
            },
            ActionItem {
                objectName: "doneAction"
                title: qsTr("Done")
            }
        ]
        ListView { objectName: "contactPickerListView" }
    }
}
