import wm.rillwork 1.0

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
    Label { objectName: "channelName"; textFormat: 1; text: channelNameText }
    Label { objectName: "title"; textFormat: 1; text: titleText }
    Label { objectName: "content"; textFormat: 1; multiline: true; text: postText }
    ImageView { objectName: "postImage"; visible: hasImage }
    Label { objectName: "time"; text: timeText }
    Label { objectName: "readCountLabel"; text: readCount; visible: isOwner }
    Label { objectName: "commentCountLabel"; text: commentCount; visible: commentsEnabled }
    Label { objectName: "likeCountLabel"; text: likeCount }
    ImageButton { objectName: "hypeButton" }
}
