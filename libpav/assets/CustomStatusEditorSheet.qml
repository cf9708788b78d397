import wm.rillwork 1.0

Sheet {
    id: statusSheet
    objectName: "customStatusEditorSheet"
    property bool busySet: false
    // Set by the editor: whether the user wrote any status of their own.
    property bool hasStatuses: true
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
            Container {
                visible: !statusSheet.hasStatuses
                leftPadding: 20
                rightPadding: 20
                topPadding: 20
                Label {
                    objectName: "noStatusesLabel"
                    multiline: true
                    text: qsTr("You have no statuses of your own yet. Tap Add to write one.")
                }
            }
            ListView { objectName: "customStatusListView" }
        }
    }
}
