import wm.rillwork 1.0

Sheet {
    objectName: "groupDiscussionPicker"
    Page {
        titleBar: TitleBar {
            objectName: "titleBar"
            title: qsTr("Select Chat")
            dismissAction: ActionItem {
                objectName: "cancelAction"
                title: qsTr("Cancel")
            }
        }
        ListView {
            objectName: "listView"
            // One row a chat: its name, its last message under it.
            listItemComponents: [
                ListItemComponent {
                    StandardListItem {
                        title: ListItemData.name
                        description: ListItemData.lastMessage
                    }
                }
            ]
        }
    }
}
