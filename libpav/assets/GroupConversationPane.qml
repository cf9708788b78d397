import wm.rillwork 1.0

Page {
    objectName: "groupConversationPane"
    actions: [
        ActionItem {
            objectName: "sendMessage"
            imageSource: "asset:///images/MainScreen/ConversationPane/ConversationPaneSend.png"
            actionBarPlacement: 2
            enabled: false
        },
        ActionItem { objectName: "clearChat"; imageSource: "asset:///images/GroupsGeneral/ic_clear_chat.png" },
        ActionItem { objectName: "copyChat"; imageSource: "asset:///images/ic_copy.png" },
        ActionItem { objectName: "emailChat"; imageSource: "asset:///images/MainScreen/overflow/email.png" },
        ActionItem {
            objectName: "messageHistory"
            title: qsTr("Chat History")
            imageSource: "asset:///images/GroupsGeneral/ic_chat_history.png"
        }
    ]
    Container {
        objectName: "rootContainer"
        Container {
            objectName: "container"
            Label {
                objectName: "discussionRemovedLabel"
                text: qsTr("This discussion has been removed")
                visible: false
            }
        }
        // Filled from the bottom: the input area, put first, sits under the messages as in the
        // one-to-one chat.
        Container {
            objectName: "stackContainer"
            layout: StackLayout { orientation: 1 }
            Container {
                objectName: "listViewContainer"
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                // Over the empty bubble list while the chat holds no message.
                Label {
                    objectName: "noMessagesLabel"
                    text: qsTr("No messages yet. What you write below starts the chat.")
                    visible: false
                    multiline: true
                    horizontalAlignment: 1
                    topMargin: 40
                    leftMargin: 40
                    rightMargin: 40
                    textStyle.textAlign: 1
                }
            }
        }
    }
}
