import wm.rillwork 1.0

Sheet {
    id: sheet
    objectName: "groupMessageHistorySheet"
    Page {
        titleBar: TitleBar {
            title: qsTr("Chat History")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
                // Leaves the setting as it was.
                onTriggered: sheet.close()
            }
            acceptAction: ActionItem {
                objectName: "doneAction"
                title: qsTr("Done")
            }
        }
        Container {
            Label { text: qsTr("Keep messages for") }
            RadioGroup {
                objectName: "keepMessageFor"
                Option { text: qsTr("1 day"); value: "1 day" }
                Option { text: qsTr("2 days"); value: "2 days" }
                Option { text: qsTr("3 days"); value: "3 days" }
                Option { text: qsTr("1 week"); value: "1 week" }
                Option { text: qsTr("2 weeks"); value: "2 weeks" }
                Option { text: qsTr("3 weeks"); value: "3 weeks" }
                Option { text: qsTr("1 month"); value: "1 month" }
                Option { text: qsTr("Forever"); value: "Forever"; selected: true }
            }
        }
    }
}
