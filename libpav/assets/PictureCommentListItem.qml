import wm.rillwork 1.0

// One comment on a picture: who wrote it beside what they wrote and when.
Container {
    objectName: "pictureCommentListItem"
    property bool isHighlight: false
    horizontalAlignment: 3
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Container {
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        leftPadding: 20
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10
        ImageView {
            objectName: "listCommenterAvatar"
            preferredWidth: 72
            preferredHeight: 72
            scalingMethod: 1
            rightMargin: 16
        }
        Container {
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            Label { objectName: "contactName"; textFormat: 1; textStyle.fontWeight: 2 }
            Container {
                objectName: "messageContainer"
                horizontalAlignment: 3
                Container { objectName: "messageHighlight"; visible: false }
                Label { objectName: "message"; textFormat: 1; multiline: true }
            }
            Label { objectName: "timestamp"; textStyle.fontSize: 80 }
        }
    }
}
