import wm.rillwork 1.0

Page {
    objectName: "channelSummaryPage"
    property string channelUri
    actions: [
        ActionItem {
            objectName: "channelSettingsAction"
            title: qsTr("Settings")
        },
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite to Channel")
        },
        DeleteActionItem {
            objectName: "deleteChannelAction"
        }
    ]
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
            Label {
                objectName: "lastPostTitleLabel"
                text: timelineTile.lastPostTitle
                textFormat: 1
            }
            Label {
                objectName: "lastPostContentLabel"
                text: timelineTile.lastPostContent
                textFormat: 1
            }
            Label {
                objectName: "nbUpdatesLabel"
                text: timelineTile.nbUpdatesText
            }
        }
        Container { objectName: "channelLiveTileChat" }
        Container {
            objectName: "channelLiveTileStats"
            property int subscribers_val: 0
            property int posts_val: 0
            property int visitcount_val: 0
        }
    }
}
