import wm.rillwork 1.0

Page {
    id: page
    objectName: "channelChatListPage"
    property string channelName
    property string channelDescription
    // The description's first lines when it is longer, else empty; the whole shows once asked for.
    property string channelDescriptionStart
    property bool descriptionWhole: false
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
        ListView {
            objectName: "chatListView"
            // The channel's head scrolls away with the chats: however long its texts, the chats
            // keep the screen. The page's margin; a text the channel lacks takes no room.
            leadingVisual: Container {
                objectName: "leadingVisualContainer"
                leftPadding: 20
                rightPadding: 20
                topPadding: 8
                bottomPadding: 8
                Label { objectName: "channelNameLabel"; text: page.channelName; textFormat: 1; multiline: true }
                // A long description shows its first lines until the user reads it whole.
                Label {
                    objectName: "channelDescriptionLabel"
                    text: page.descriptionWhole || page.channelDescriptionStart.length == 0
                          ? page.channelDescription : page.channelDescriptionStart
                    visible: page.channelDescription.length > 0
                    textFormat: 1
                    multiline: true
                }
                Label {
                    objectName: "channelDescriptionMore"
                    text: page.descriptionWhole ? qsTr("Show less") : qsTr("Read more")
                    visible: page.channelDescriptionStart.length > 0
                    gestureHandlers: TapHandler { onTapped: page.descriptionWhole = !page.descriptionWhole }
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
        }
    }
}
