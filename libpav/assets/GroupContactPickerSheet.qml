import wm.rillwork 1.0

Sheet {
    id: sheet
    objectName: "groupContactPickerSheet"
    property string titleText: qsTr("Select Members")
    Page {
        titleBar: TitleBar { title: titleText }
        actions: [
            ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                onTriggered: sheet.close()
            },
            ActionItem {
                objectName: "doneAction"
                title: qsTr("Done")
            }
        ]
        ListView {
            objectName: "contactPickerListView"
            // A tap picks a member or lets her go again.
            selectionMode: 2
        }
    }
}
