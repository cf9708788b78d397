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
        // The page's margin; a text the channel lacks takes no room.
        Container {
            objectName: "leadingVisualContainer"
            leftPadding: 20
            rightPadding: 20
            topPadding: 8
            Label { objectName: "channelNameLabel"; text: page.channelName; textFormat: 1; multiline: true }
            Label {
                objectName: "channelDescriptionLabel"
                text: page.channelDescription
                visible: page.channelDescription.length > 0
                textFormat: 1
                multiline: true
            }
            Label {
                objectName: "channelInfoLabel"
                text: page.channelInfo
                visible: page.channelInfo.length > 0
                textFormat: 1
                multiline: true
            }
            Label {
                objectName: "noContentLabel"
                topMargin: 16
                text: qsTr("No chats yet. A follower's chat with the channel shows here.")
                multiline: true
                visible: false
            }
        }
        ListView { objectName: "chatListView" }
    }
}
