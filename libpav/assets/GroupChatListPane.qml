import wm.rillwork 1.0

Page {
    objectName: "groupChatListPane"
    titleBar: TitleBar { title: qsTr("Chats") }
    actions: [
        ActionItem {
            objectName: "startChat"
            title: qsTr("New Chat")
            actionBarPlacement: 2
        }
    ]
    Container {
        objectName: "container"
        ListView {
            objectName: "listView"
            // A row's delete action: the chat's URI.
            signal deleteChat(string conversationUri)
        }
    }
}
