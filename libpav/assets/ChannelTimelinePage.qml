import wm.rillwork 1.0

Page {
    objectName: "channelTimelinePage"
    property bool channelIsOwner: false
    property string channelName
    property string channelDescription
    // The description's first lines when it is longer, else empty; the whole shows once asked for.
    property string channelDescriptionStart
    property bool descriptionWhole: false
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
    // The channel has no post to list.
    property bool noPosts: false
    actions: [
        ActionItem {
            objectName: "viewProfileAction"
            title: qsTr("View Profile")
            imageSource: "asset:///images/ic_view_channel.png"
        },
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite to Channel")
            imageSource: "file:///usr/share/icons/ic_invite_to_pav.png"
        },
        DeleteActionItem {
            objectName: "deleteChannelAction"
            imageSource: "asset:///images/GroupsGeneral/ic_chat_leave.png"
        }
    ]
    Container {
        Container { objectName: "channelProfileBanner" }
        ListView {
            objectName: "listView"
            // The channel's head scrolls away with its posts: however long its texts, the posts
            // keep the screen.
            leadingVisual: Container {
                objectName: "channelHead"
                bottomPadding: 8
                Label {
                    objectName: "channelNameLabel"
                    leftMargin: 20
                    rightMargin: 20
                    multiline: true
                    text: channelName
                    textFormat: 1
                }
                // A long description shows its first lines until the user reads it whole.
                Label {
                    objectName: "channelDescriptionLabel"
                    leftMargin: 20
                    rightMargin: 20
                    multiline: true
                    text: descriptionWhole || channelDescriptionStart.length == 0 ? channelDescription
                                                                                  : channelDescriptionStart
                    visible: channelDescription.length > 0
                    textFormat: 1
                }
                Label {
                    objectName: "channelDescriptionMore"
                    leftMargin: 20
                    rightMargin: 20
                    text: descriptionWhole ? qsTr("Show less") : qsTr("Read more")
                    visible: channelDescriptionStart.length > 0
                    gestureHandlers: TapHandler { onTapped: descriptionWhole = !descriptionWhole }
                }
                Label {
                    objectName: "channelInfoLabel"
                    leftMargin: 20
                    rightMargin: 20
                    multiline: true
                    text: channelInfo
                    visible: channelInfo.length > 0
                    textFormat: 1
                }
                Label {
                    objectName: "channelStateLabel"
                    leftMargin: 20
                    rightMargin: 20
                    multiline: true
                    text: channelPending ? qsTr("Creating channel...") : errorMessage
                    visible: channelPending || channelFailed
                    textFormat: 1
                }
                Container {
                    objectName: "pendingPostBar"
                    leftPadding: 20
                    rightPadding: 20
                    topPadding: 8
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
                        // Takes the failed posts back: "Cancel" read as closing the bar, and the page has a
                        // Delete of its own.
                        Button {
                            objectName: "cancelFailedPosts"
                            text: qsTr("Delete Failed")
                            appearance: 2
                        }
                    }
                }
                // An empty list says why.
                Label {
                    objectName: "noPostsLabel"
                    leftMargin: 20
                    rightMargin: 20
                    topMargin: 16
                    multiline: true
                    text: channelIsOwner ? qsTr("No posts yet. Add Post shares one with your followers.") : qsTr("No posts yet.")
                    visible: noPosts && !channelPending && !channelFailed
                }
            }
        }
    }
}
