import wm.rillwork 1.0

// One post of a timeline: its title and time, its text, its picture, then its counts and the
// buttons to hype and comment; a line under it parts it from the next.
Container {
    objectName: "channelPostListItem"
    property string titleText: ""
    property string postText: ""
    property string timeText: ""
    property string commentCount: ""
    property string readCount: ""
    property string likeCount: ""
    property bool isOwner: false
    property bool hyped: false
    property bool isPending: false
    property bool failedPost: false
    // Why a pending post was not published.
    property string failureText: ""
    property bool commentsEnabled: false
    property bool isLast: false
    horizontalAlignment: 3
    Container { objectName: "messageHighlight"; visible: false }
    Container {
        horizontalAlignment: 3
        leftPadding: 20
        rightPadding: 20
        topPadding: 16
        bottomPadding: 8
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Label {
                objectName: "title"
                textFormat: 1
                text: titleText
                textStyle.fontWeight: 2
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Label { objectName: "time"; text: timeText; textStyle.fontSize: 80; verticalAlignment: 1 }
        }
        Label { objectName: "content"; textFormat: 1; multiline: true; text: postText }
        Label {
            objectName: "failure"
            visible: isPending && failedPost
            text: qsTr("Not posted. %1").arg(failureText)
            multiline: true
            textStyle.fontSize: 80
        }
        ImageView { objectName: "postImage"; visible: false; scalingMethod: 2; horizontalAlignment: 1; topMargin: 8 }
        Container {
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            topPadding: 8
            ImageButton {
                objectName: "hypeButton"
                visible: !isPending
                defaultImageSource: hyped ? "asset:///images/GroupsGeneral/ic_unlike.png"
                                          : "asset:///images/GroupsGeneral/ic_like.png"
                preferredWidth: 56
                preferredHeight: 56
                verticalAlignment: 1
            }
            // A post not published yet has no counts to tell.
            Label { objectName: "likeCountLabel"; text: likeCount; visible: !isPending; textStyle.fontSize: 80; verticalAlignment: 1; leftMargin: 8; rightMargin: 20 }
            ImageButton {
                objectName: "commentButton"
                visible: !isPending && commentsEnabled
                defaultImageSource: "asset:///images/GroupsGeneral/ic_comments.png"
                preferredWidth: 56
                preferredHeight: 56
                verticalAlignment: 1
            }
            Label { objectName: "commentCountLabel"; text: commentCount; visible: !isPending; textStyle.fontSize: 80; verticalAlignment: 1; leftMargin: 8; rightMargin: 20 }
            Label { objectName: "readCountLabel"; text: readCount; visible: isOwner && !isPending; textStyle.fontSize: 80; verticalAlignment: 1 }
            Label { objectName: "sendingLabel"; text: qsTr("Sending..."); visible: isPending && !failedPost; textStyle.fontSize: 80; verticalAlignment: 1; rightMargin: 20 }
            // Takes back a post not published, on its way or failed.
            Button {
                objectName: "cancelButton"
                visible: isPending
                text: qsTr("Delete")
                imageSource: "asset:///images/GroupsGeneral/ic_remove.png"
                appearance: 2
                verticalAlignment: 1
            }
        }
    }
    Divider {}
}
