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
        ActionItem { objectName: "clearChat" },
        ActionItem { objectName: "copyChat" },
        ActionItem { objectName: "emailChat" },
        ActionItem {
            objectName: "messageHistory"
            title: qsTr("Chat History")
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
        Container {
            objectName: "stackContainer"
            Container { objectName: "listViewContainer" }
        }
    }
}
