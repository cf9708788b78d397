import wm.rillwork 1.0

Container {
    objectName: "recentUpdatesWithoutAvatarListItem"
    property string updateText
    property string timeText
    property bool isHighlight: false
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Label { objectName: "updateLabel"; text: updateText; multiline: true }
    Container {
        Label { objectName: "timeLabel"; text: timeText }
        Label { objectName: "tpaText"; visible: false }
    }
}
