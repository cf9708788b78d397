import wm.rillwork 1.0

Page {
    objectName: "channelSummaryPage"
    property string channelUri
    actions: [
        ActionItem {
            objectName: "channelSettingsAction"
            title: qsTr("Settings")
            imageSource: "asset:///images/GroupLobbyPage/ic_group_settings.png"
        },
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite to Channel")
            imageSource: "file:///usr/share/icons/ic_invite_to_pav.png"
        },
        DeleteActionItem {
            objectName: "deleteChannelAction"
            imageSource: "asset:///images/bin.png"
        }
    ]
    // The channel's banner, then its three tiles, each titled apart from what it shows.
    Container {
        Container { objectName: "channelProfileBanner" }
        Container {
            id: timelineTile
            objectName: "channelLiveTileTimeline"
            property variant lastPostImage
            property string lastPostTitle
            property string lastPostContent
            property int nbUpdates: 0
            property string nbUpdatesText
            horizontalAlignment: 3
            layout: DockLayout {}
            leftMargin: 8
            rightMargin: 8
            topMargin: 8
            ImageView { imageSource: "asset:///images/GroupLobbyPage/tile.png.amd"; horizontalAlignment: 3; verticalAlignment: 3 }
            Container {
                horizontalAlignment: 3
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 16
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    bottomPadding: 8
                    Label {
                        objectName: "timelineTitleLabel"
                        text: qsTr("Timeline")
                        textStyle.fontWeight: 2
                        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                    }
                    Label {
                        objectName: "nbUpdatesLabel"
                        text: timelineTile.nbUpdatesText
                        textStyle.fontSize: 80
                        verticalAlignment: 1
                    }
                }
                Label {
                    objectName: "lastPostTitleLabel"
                    text: timelineTile.lastPostTitle
                    textFormat: 1
                    textStyle.fontWeight: 2
                    textStyle.fontSize: 90
                }
                Label {
                    objectName: "lastPostContentLabel"
                    text: timelineTile.lastPostContent
                    textFormat: 1
                    textStyle.fontSize: 90
                }
                // An empty tile says why it is empty.
                Label {
                    objectName: "noPostsLabel"
                    visible: timelineTile.nbUpdates == 0
                    text: qsTr("No posts yet. Open the timeline to add one.")
                    textStyle.fontSize: 90
                    multiline: true
                }
            }
        }
        Container {
            objectName: "channelLiveTileChat"
            horizontalAlignment: 3
            layout: DockLayout {}
            leftMargin: 8
            rightMargin: 8
            topMargin: 8
            ImageView { imageSource: "asset:///images/GroupLobbyPage/tile.png.amd"; horizontalAlignment: 3; verticalAlignment: 3 }
            Container {
                horizontalAlignment: 3
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 16
                Label { objectName: "chatTitleLabel"; text: qsTr("Chats"); textStyle.fontWeight: 2 }
                Label {
                    text: qsTr("Your chats with the channel's followers.")
                    textStyle.fontSize: 90
                    multiline: true
                }
            }
        }
        Container {
            id: statsTile
            objectName: "channelLiveTileStats"
            property int subscribers_val: 0
            property int posts_val: 0
            property int visitcount_val: 0
            horizontalAlignment: 3
            layout: DockLayout {}
            leftMargin: 8
            rightMargin: 8
            topMargin: 8
            ImageView { imageSource: "asset:///images/GroupLobbyPage/tile.png.amd"; horizontalAlignment: 3; verticalAlignment: 3 }
            Container {
                horizontalAlignment: 3
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 16
                Label { objectName: "statsTitleLabel"; text: qsTr("Statistics, last day"); textStyle.fontWeight: 2 }
                Label { text: qsTr("Subscribers: %1").arg(statsTile.subscribers_val); textStyle.fontSize: 90 }
                Label { text: qsTr("Posts: %1").arg(statsTile.posts_val); textStyle.fontSize: 90 }
                Label { text: qsTr("Visits: %1").arg(statsTile.visitcount_val); textStyle.fontSize: 90 }
            }
        }
    }
}
