import wm.rillwork 1.0

Sheet {
    objectName: "channelOwnerProfileSheet"
    property bool showCreationPrompt: false
    Page {
        titleBar: TitleBar {
            title: qsTr("Owner Profile")
            dismissAction: ActionItem {
                objectName: "backAction"
                title: qsTr("Back")
            }
            acceptAction: ActionItem {
                objectName: "doneAction"
                title: qsTr("Done")
            }
        }
        // Taller than the room the keyboard leaves: it scrolls.
        ScrollView {
            Container {
                Label {
                    text: qsTr("Before you create a channel, tell us who stands behind it.")
                    visible: showCreationPrompt
                    multiline: true
                }
                Container { objectName: "contentStack" }
            }
        }
    }
}
