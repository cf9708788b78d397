import wm.rillwork 1.0

// One update of the group: who made it beside what it says and when.
Container {
    objectName: "groupUpdateListItem"
    property string updateText
    property string timeText
    property bool isAdmin: false
    property bool isHighlight: false
    horizontalAlignment: 3
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Container {
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        leftPadding: 20
        rightPadding: 20
        topPadding: 12
        bottomPadding: 12
        ImageView {
            objectName: "avatar"
            preferredWidth: 72
            preferredHeight: 72
            scalingMethod: 1
            verticalAlignment: 1
            rightMargin: 16
        }
        Container {
            verticalAlignment: 1
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            Label { objectName: "updateLabel"; text: updateText; multiline: true }
            Label { objectName: "timeLabel"; text: timeText; textStyle.fontSize: 80 }
        }
    }
}
