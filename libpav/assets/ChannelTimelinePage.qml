import wm.rillwork 1.0

Page {
    objectName: "channelTimelinePage"
    property bool channelIsOwner: false
    property string channelName
    property string channelDescription
    property string channelInfo
    property bool channelPending: false
    property bool channelCreated: false
    property bool channelFailed: false
    property string errorMessage
    property bool pendingPost: false
    property int numPendingPost: 0
    property bool postFailed: false
    property int numFailedPosts: 0
    // Why the newest failed post failed.
    property string failureReason
    // The count of pending posts in words, with their plural forms.
    property string pendingText
    actions: [
        ActionItem {
            objectName: "viewProfileAction"
            title: qsTr("View Profile")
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
        Label {
            objectName: "channelNameLabel"
            text: channelName
            textFormat: 1
        }
        Label {
            objectName: "channelDescriptionLabel"
            text: channelDescription
            textFormat: 1
        }
        Label {
            objectName: "channelInfoLabel"
            text: channelInfo
            textFormat: 1
        }
        Label {
            objectName: "channelStateLabel"
            text: channelPending ? qsTr("Creating channel...") : errorMessage
            visible: channelPending || channelFailed
            textFormat: 1
        }
        Container {
            objectName: "pendingPostBar"
            visible: pendingPost
            Label {
                objectName: "pendingLabel"
                text: postFailed ? pendingText + " " + failureReason : pendingText
                multiline: true
            }
            Container {
                layout: StackLayout { orientation: 2 }
                visible: postFailed
                Button {
                    objectName: "retryFailedPosts"
                    text: qsTr("Retry")
                }
                Button {
                    objectName: "cancelFailedPosts"
                    text: qsTr("Cancel")
                    appearance: 2
                }
            }
        }
        ListView { objectName: "listView" }
    }
}
