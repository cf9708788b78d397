import wm.rillwork 1.0

Container {
    objectName: "channelPostCommentListItem"
    property string nameText: ""
    property string commentText: ""
    property string timeText: ""
    Container { objectName: "highlight"; visible: false }
    ImageView { objectName: "avatar" }
    Label { objectName: "name"; textFormat: 1; text: nameText }
    Label { objectName: "comment"; textFormat: 1; multiline: true; text: commentText }
    Label { objectName: "time"; text: timeText }
}
