import wm.rillwork 1.0

// One comment: the commenter's picture beside their name, the comment and its time.
Container {
    objectName: "channelPostCommentListItem"
    property string nameText: ""
    property string commentText: ""
    property string timeText: ""
    horizontalAlignment: 3
    Container { objectName: "highlight"; visible: false }
    Container {
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        leftPadding: 20
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10
        // The commenter's picture; the stock one while none is known.
        ImageView {
            objectName: "avatar"
            imageSource: "asset:///images/defaultAvatar.png"
            preferredWidth: 64
            preferredHeight: 64
            scalingMethod: 1
            rightMargin: 14
        }
        Container {
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            Container {
                horizontalAlignment: 3
                layout: StackLayout { orientation: 2 }
                Label {
                    objectName: "name"
                    textFormat: 1
                    text: nameText
                    textStyle.fontWeight: 2
                    textStyle.fontSize: 90
                    layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                }
                Label { objectName: "time"; text: timeText; textStyle.fontSize: 80 }
            }
            Label { objectName: "comment"; textFormat: 1; multiline: true; text: commentText }
        }
    }
}
