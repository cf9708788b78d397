import wm.rillwork 1.0

// One update of a profile's timeline: what happened, and under it, smaller, when (with the
// application it came through beside the time).
Container {
    objectName: "recentUpdatesWithoutAvatarListItem"
    property string updateText
    property string timeText
    property bool isHighlight: false
    bottomPadding: 14
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Label { objectName: "updateLabel"; text: updateText; multiline: true }
    Container {
        layout: StackLayout { orientation: 2 }
        Label { objectName: "timeLabel"; text: timeText; textStyle.fontSize: 80 }
        Label { objectName: "tpaText"; visible: false; textStyle.fontSize: 80 }
    }
}
