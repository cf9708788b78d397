import wm.rillwork 1.0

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
    property bool commentsEnabled: false
    property bool isLast: false
    Container { objectName: "messageHighlight"; visible: false }
    Label { objectName: "title"; textFormat: 1; text: titleText }
    Label { objectName: "content"; textFormat: 1; multiline: true; text: postText }
    ImageView { objectName: "postImage"; visible: false }
    Label { objectName: "time"; text: timeText }
    Label { objectName: "readCountLabel"; text: readCount; visible: isOwner }
    Label { objectName: "commentCountLabel"; text: commentCount }
    Label { objectName: "likeCountLabel"; text: likeCount }
    ImageButton { objectName: "hypeButton"; visible: !isPending }
    ImageButton { objectName: "commentButton"; visible: !isPending && commentsEnabled }
    ImageButton { objectName: "cancelButton"; visible: isPending && failedPost }
}
