import wm.rillwork 1.0

Page {
    id: page
    objectName: "channelChatListPage"
    property string channelName
    property string channelDescription
    property string channelInfo
    titleBar: TitleBar {
        title: qsTr("Channel Chats")
    }
    actions: [
        ActionItem { objectName: "viewProfileAction"; title: qsTr("View Profile") },
        ActionItem { objectName: "inviteAction"; title: qsTr("Invite to Channel") },
        DeleteActionItem { objectName: "deleteChannelAction" }
    ]
    Container {
        objectName: "content"
        Container { objectName: "channelProfileBanner" }
        Container {
            objectName: "leadingVisualContainer"
            Label { objectName: "channelNameLabel"; text: page.channelName; textFormat: 1 }
            Label { objectName: "channelDescriptionLabel"; text: page.channelDescription; textFormat: 1 }
            Label { objectName: "channelInfoLabel"; text: page.channelInfo; textFormat: 1 }
        }
        Label {
            objectName: "noContentLabel"
            text: qsTr("No chats yet")
            visible: false
        }
        ListView { objectName: "chatListView" }
    }
}
