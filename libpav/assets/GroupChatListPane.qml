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
    // Stacked from the bottom: the group's banner, which the page adds last, heads it as on every
    // group page; the chats follow it.
    Container {
        objectName: "container"
        layout: StackLayout { orientation: 1 }
        ListView {
            id: chatList
            objectName: "listView"
            // A row's delete action: the chat's URI.
            signal deleteChat(string conversationUri)
            // One row a chat: its name, its unread mark and time, its last message under them.
            listItemComponents: [
                ListItemComponent {
                    Container {
                        horizontalAlignment: 3
                        leftPadding: 20
                        rightPadding: 20
                        topPadding: 14
                        bottomPadding: 14
                        contextActions: [
                            ActionSet {
                                DeleteActionItem {
                                    title: qsTr("Delete")
                                    enabled: ListItemData.canDelete === true && ListItemData.isAdmin === true
                                    onTriggered: chatList.deleteChat(ListItemData.groupConversationUri)
                                }
                            }
                        ]
                        Container {
                            horizontalAlignment: 3
                            layout: StackLayout { orientation: 2 }
                            Label {
                                objectName: "chatName"
                                text: ListItemData.name
                                verticalAlignment: 1
                                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                            }
                            ImageView {
                                objectName: "chatSplat"
                                imageSource: "asset:///images/splat54x54.png"
                                visible: ListItemData.showSplat === true
                                preferredWidth: 27
                                preferredHeight: 27
                                verticalAlignment: 1
                            }
                            Label {
                                objectName: "chatTime"
                                text: ListItemData.timestamp
                                verticalAlignment: 1
                            }
                        }
                        Label {
                            objectName: "chatLastMessage"
                            text: ListItemData.lastMessage
                            visible: ListItemData.lastMessage !== ""
                        }
                    }
                }
            ]
        }
    }
}
