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
        Container {
            // Said instead of an empty list; the opener says why.
            Label {
                objectName: "emptyLabel"
                visible: false
                text: qsTr("No members to choose from.")
                multiline: true
                leftMargin: 20
                rightMargin: 20
                topMargin: 20
            }
            ListView {
                objectName: "contactPickerListView"
                // A tap picks a member or lets her go again.
                selectionMode: 2
            }
        }
    }
}
