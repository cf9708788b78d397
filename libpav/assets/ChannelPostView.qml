import wm.rillwork 1.0

// The post above its comments: the channel and the time, the title, the text, the picture at its
// own size, then its counts with the hype button.
Container {
    objectName: "channelPostView"
    property bool hyped: false
    property string titleText: ""
    property string postText: ""
    property bool isOwner: false
    property string commentCount: ""
    property string likeCount: ""
    property string readCount: ""
    property string timeText: ""
    property bool hasImage: true
    property string channelNameText: ""
    property bool commentsEnabled: false
    property bool hasComments: false
    horizontalAlignment: 3
    leftPadding: 20
    rightPadding: 20
    topPadding: 16
    bottomPadding: 12
    Container {
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        Label {
            objectName: "channelName"
            textFormat: 1
            text: channelNameText
            textStyle.fontSize: 80
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        }
        Label { objectName: "time"; text: timeText; textStyle.fontSize: 80 }
    }
    // The title whole, however long: its rows show it on one line.
    Label { objectName: "title"; textFormat: 1; text: titleText; multiline: true; textStyle.fontWeight: 2; textStyle.fontSize: 110 }
    Label { objectName: "content"; textFormat: 1; multiline: true; text: postText }
    ImageView {
        objectName: "postImage"
        visible: hasImage
        horizontalAlignment: 1
        preferredHeight: 240
        scalingMethod: 2
        topMargin: 8
        bottomMargin: 8
    }
    Container {
        objectName: "counts"
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        topPadding: 8
        bottomPadding: 8
        ImageButton {
            objectName: "hypeButton"
            defaultImageSource: hyped ? "asset:///images/GroupsGeneral/ic_unlike.png"
                                      : "asset:///images/GroupsGeneral/ic_like.png"
            preferredWidth: 64
            preferredHeight: 64
            verticalAlignment: 1
            rightMargin: 12
        }
        Label { objectName: "likeCountLabel"; text: likeCount; verticalAlignment: 1; rightMargin: 28 }
        Label { objectName: "commentCountLabel"; text: commentCount; visible: commentsEnabled; verticalAlignment: 1; rightMargin: 28 }
        Label { objectName: "readCountLabel"; text: readCount; visible: isOwner; verticalAlignment: 1 }
    }
    Label {
        objectName: "commentsHeader"
        text: qsTr("Comments")
        visible: commentsEnabled
        textStyle.fontWeight: 2
        textStyle.fontSize: 90
        topMargin: 8
    }
    Label {
        objectName: "noCommentsLabel"
        text: qsTr("No one has commented yet.")
        visible: commentsEnabled && !hasComments
        textStyle.fontSize: 80
        topMargin: 4
    }
}
